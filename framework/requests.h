#pragma once
// The codes procedures pass each other. A caller puts a request into SharedRequest, calls the
// procedure (which runs in the caller's task) and reads SharedResponse right after it returns.

#include <cstdint>

namespace orv {

inline constexpr std::int32_t RequestNone = 0;
inline constexpr std::int32_t RequestInsert = 1;
inline constexpr std::int32_t RequestChange = 2;
inline constexpr std::int32_t RequestDelete = 3;
inline constexpr std::int32_t RequestSelect = 4;

inline constexpr std::int32_t ResponseCompleted = 1;
inline constexpr std::int32_t ResponseCancelled = 2;

// Task-private: every task sees its own values, and a new task starts with both at 0. A called
// procedure copies and clears both in its entry steps, before it waits for any event.
extern std::int32_t SharedRequest;
extern std::int32_t SharedResponse;

} // namespace orv
