#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets an environment variable, or with a null value unsets it, for the life of the
// object; the old value comes back after.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value) : fName(name)
    {
        if (const char* old = std::getenv(name))
            fOld = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ScopedVariable(const char* name, const std::string& value) : ScopedVariable(name, value.c_str())
    {
    }
    ~ScopedVariable()
    {
        if (fOld)
            setenv(fName, fOld->c_str(), 1);
        else
            unsetenv(fName);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* fName;
    std::optional<std::string> fOld;
};
