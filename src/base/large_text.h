// Room for a text that runs to hundreds of megabytes (an answer holding the
// whole vault), taken so that writing it is not paid for a page at a time.
#pragma once

#include <cstddef>
#include <string>

namespace ov {

// Reserves room for `bytes` in `text` and asks the kernel to back the room
// with huge pages where it can. Fresh memory is handed over a page at a time
// as it is first written: at 4 KiB a page a text of 50 MB takes some 12,000
// faults, each costly on a virtual machine, where 2 MiB pages take a few
// dozen. Room reserved and never written still costs nothing, and all of it
// goes back to the system when the text is freed. The advice is only that:
// when it is refused the text works the same.
void reserve_large_text(std::string& text, std::size_t bytes);

}  // namespace ov
