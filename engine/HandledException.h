// Exceptions the program catches and goes on from. The error report takes them while the user
// asks for it (ExceptionActive); until a reporter is plugged in, they go nowhere.
#pragma once

#include <exception>
#include <functional>
#include <string_view>

namespace orvalis {

using THandledExceptionSink = std::function<void(std::string_view description)>;

// Each step reports its first few exceptions; a new sink starts the count again.
inline constexpr int kHandledReportsPerStep = 10;

// An empty sink restores the default, which drops them.
void SetHandledExceptionSink(THandledExceptionSink sink);

// Called in a catch block: where names the step that goes on. Any thread; never throws.
void NoteHandledException(std::string_view where, const std::exception& error) noexcept;
// For catch (...) and for a caught exception of another kind.
void NoteHandledException(std::string_view where) noexcept;

// "<where>: <type>: <what>", the type demangled.
std::string DescribeHandledException(std::string_view where, const std::exception& error);

}  // namespace orvalis
