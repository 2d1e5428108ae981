// The process's freed memory given back to the system: glibc's malloc_trim, which also
// releases whole free pages inside the heap, not only its top.
#include "platform/Memory.h"

#include <malloc.h>

namespace platform {

void ReturnFreedMemory()
{
    malloc_trim(0);
}

} // namespace platform
