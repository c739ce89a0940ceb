// The system's own window classes.
#include "platform/user/src/system_classes.h"

namespace pl::user {

void EnsureSystemClasses() {}

} // namespace pl::user
