// The vector operations are inline in the header; this unit checks that it stands alone.
#include "engine/vector_ops.h"
