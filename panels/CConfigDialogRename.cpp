#include "panels/CConfigDialog.h"

namespace brevak {

void CConfigDialog::BeginRename(int) {}

}  // namespace brevak
