#include "framework/requests.h"

#include "tasks/task_context.h"

namespace orv {

std::int32_t SharedRequest = 0;
std::int32_t SharedResponse = 0;

namespace {

// Runs during static initialisation, before any task can start; every user of the two globals
// links this file, so the registration cannot be left out.
[[maybe_unused]] const bool sharedCodesRegistered = [] {
    registerTaskPrivate(&SharedRequest, sizeof SharedRequest);
    registerTaskPrivate(&SharedResponse, sizeof SharedResponse);
    return true;
}();

} // namespace
} // namespace orv
