// The names rebuild: MESSNAME.DAT written afresh from the recipients of
// MESS.DAT, one entry per distinct recipient in the order of first
// occurrence, through the temp file NAMEPURG.TMP.
//
// Memory stays flat whatever the number of recipients: the names arrive in
// a table of at most 400, which is merged into NAMEPURG.TMP whenever it is
// full and at the end; merging reads the temp file back in sorted blocks of
// at most 100 names and looks every table name up in each block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shared/record_file.h"
#include "shared/records.h"
#include "utility/pass_context.h"
#include "utility/progress.h"
#include "utility/utility_error.h"

namespace zobek {

inline constexpr const char* kNamesTempFile = "NAMEPURG.TMP";
inline constexpr size_t kNameTableSize = 400;
inline constexpr size_t kNameBlockSize = 100;

// The name of an entry as stored (length byte clamped to 40): names compare
// byte by byte, letter case and trailing blanks counting, a prefix before
// the longer name.
std::string_view name_of_entry(const NameBytes& entry);

// Appends to temp (open, possibly empty) the table's names it does not hold
// yet, in table order, and removes from the table those it held. The spinner
// turns after every entry read back and every entry written. False when a
// read or write fails.
bool merge_names(RecordFile& temp, std::vector<NameBytes>& table, ProgressState& progress,
                 UtilityConsole& console);

// The pass. Clears flag 22 once MESS.DAT has been read to its end. Too
// little disk space is no failure: the message is shown and MESSNAME.DAT
// stays as it was. Returns kNone or kMessNameFile; the old MESSNAME.DAT
// is only ever replaced by a complete, durable new one.
UtilityError rebuild_names(PassContext& context, DeletionFlags& flags);

}  // namespace zobek
