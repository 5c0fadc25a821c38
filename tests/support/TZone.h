#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace korva::test {

// Runs with the zone TZ names, and puts the old one back.
class TZone
{
public:
    explicit TZone(const char *zone)
    {
        if (const char *old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TZone()
    {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> m_old;
};

} // namespace korva::test
