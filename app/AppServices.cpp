/*
 * Builds the shared services with lockEachWrite forced on, whatever the caller's configuration
 * says, and passes run-lock requests to the folder's lock.
 */
#include "app/AppServices.h"

namespace brevak {
namespace {

ServicesConfig LockingEachWrite(ServicesConfig config)
{
    config.lockEachWrite = true;
    return config;
}

}  // namespace

AppServices::AppServices(AppServicesConfig config) : Services(LockingEachWrite(std::move(config)))
{
}

IoResult AppServices::HoldRunLock(LockHolder& holder)
{
    return FolderLock()->HoldRunLock(holder);
}

}  // namespace brevak
