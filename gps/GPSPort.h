#pragma once

// The serial port as the receivers need it: settings, open and close, blocks
// out, and dropping input that has arrived but not been read yet. Received
// bytes go the other way, into TGPSReceiver::Receive.

#include <cstdint>
#include <string>
#include <vector>

namespace korva {

enum class TParity : std::uint8_t { None, Odd, Even, Mark, Space };
enum class TSwFlow : std::uint8_t { None, Receive, Transmit, Both };

// Hardware flow bits.
enum THWFlow : std::uint8_t {
    HwUseDTR = 1,
    HwUseRTS = 2,
    HwRequireDSR = 4,
    HwRequireCTS = 8,
};

struct TSerialSettings
{
    std::int16_t ComNumber = 1;
    std::int32_t Baud = 4800;
    std::int16_t DataBits = 8;
    std::int16_t StopBits = 1;
    TParity Parity = TParity::None;
    std::uint8_t HWFlowOptions = 0;
    TSwFlow SwFlow = TSwFlow::None;
    bool EnableDTROnOpen = true;
};

class TGPSPort
{
public:
    virtual ~TGPSPort() = default;
    // The reason when the port could not be opened, else empty.
    virtual std::string open(const TSerialSettings &settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void write(const std::vector<std::uint8_t> &block) = 0;
    virtual void discardPendingInput() = 0;
};

// A port of nothing but memory: records every block written. Its input is
// whatever the owner hands to the receiver, so nothing is ever pending.
class TMemoryPort : public TGPSPort
{
public:
    std::string open(const TSerialSettings &settings) override
    {
        Settings = settings;
        m_open = true;
        return {};
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    void write(const std::vector<std::uint8_t> &block) override { Sent.push_back(block); }
    void discardPendingInput() override { ++Discards; }

    std::vector<std::vector<std::uint8_t>> Sent;
    TSerialSettings Settings;
    int Discards = 0;

private:
    bool m_open = false;
};

} // namespace korva
