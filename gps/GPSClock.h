#pragma once

// The computer's clock as the receivers see it; tests and the command-line
// tool fix it, and neither ever sets the real clock.

#include <optional>
#include <string>

namespace korva {

class TGPSClock
{
public:
    virtual ~TGPSClock() = default;
    // Date-times (days since 30 December 1899).
    virtual double UTCNow() const = 0;
    virtual double LocalNow() const = 0;
    // Sets the clock; the reason when it could not be set, else empty.
    virtual std::string SetUTC(double utc) = 0;
};

// The computer's own clock. Setting it needs the right to (CAP_SYS_TIME).
class TSystemClock : public TGPSClock
{
public:
    double UTCNow() const override;
    double LocalNow() const override;
    std::string SetUTC(double utc) override;
};

// A clock that stands still at a given time (and never sets anything).
class TFixedClock : public TGPSClock
{
public:
    explicit TFixedClock(double utc)
        : Now(utc)
    { }
    double UTCNow() const override { return Now; }
    double LocalNow() const override;
    std::string SetUTC(double utc) override;

    double Now;
    std::optional<double> SetTo; // what the receiver asked the clock to be set to
    std::string Refusal; // when not empty, setting is refused with this reason
};

} // namespace korva
