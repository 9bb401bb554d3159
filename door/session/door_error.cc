#include "door/session/door_error.h"

namespace zobek {

namespace {

// Indexed by error number.
constexpr DoorErrorMessage kMessages[] = {
    {0, ""},
    {17, "@X0CCONFIGURE FILE ERROR! PLEASE NOTIFY THE SYSOP!"},
    {18, "@X0CPEOPLE FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {17, ""},
    {17, "@X0CCATEGORY FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {17, "@X0CMESS.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {15, "@X0CMESSNAME.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {18, "@X0CADM.SCR FILE ERROR! PLEASE NOTIFY THE SYSOP!"},
    {16, "@X0CADCRDV.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {16, "@X0CADCRDM.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {17, "@X0CADCRD.SCR FILE ERROR! PLEASE NOTIFY THE SYSOP!"},
    {17, "@X0CINST.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {16, "@X0CDELTRK.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
};

}  // namespace

DoorErrorMessage door_error_message(DoorError e) {
  const auto n = static_cast<uint8_t>(e);
  if (n > kLastDoorError) return kMessages[0];
  return kMessages[n];
}

std::ostream& operator<<(std::ostream& os, DoorError e) {
  return os << "DoorError " << static_cast<int>(e);
}

}  // namespace zobek
