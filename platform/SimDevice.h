// The virtual devices a simulated run can hold; shared by the devices themselves and the socket
// that drives them.
#pragma once

namespace brevak {

enum class SimDevice { Mouse10800 = 0, Mouse3360 = 1, Pad = 2 };

}  // namespace brevak
