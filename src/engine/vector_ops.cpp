// The vector operations are inline in the header; this unit checks that it stands alone.
#include "vector_ops.h"
