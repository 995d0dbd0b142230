#include "files/files_state.h"

namespace orvex {

FilesState TheFilesState;

}  // namespace orvex
