#pragma once
// Fault injection for the card file writer. Only tests call this.

namespace cards::testhooks {

// Makes the writer's output fail like a full disk once `bytes` bytes of the
// temporary file have been written (0 fails the first write). A negative
// value switches the fault off again.
void setWriteFailureAfter(long long bytes);

} // namespace cards::testhooks
