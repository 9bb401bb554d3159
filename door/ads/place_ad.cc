// Placeholder until placing an ad is built.
#include "door/ads/place_ad.h"

namespace zobek {

void place_ad(DoorSession&) {}

}  // namespace zobek
