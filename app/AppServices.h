// The main program's services: the set both programs share, with every write under the data
// folder's writer lock, and the run lock held for the program's life.
#pragma once

#include "services/Services.h"

namespace brevak {

using AppServicesConfig = ServicesConfig;

class AppServices : public Services {
public:
    explicit AppServices(AppServicesConfig config);

    // Holds the data folder's run lock for the life of the services, so commands started from
    // any environment see the program; fails with `holder` when another program holds it.
    IoResult HoldRunLock(LockHolder& holder);
};

}  // namespace brevak
