#pragma once

#include "error/Error.h"

namespace leaf {

// A misuse of a client dataset (a field that does not exist, a value that
// cannot be read as the field's class, editing outside Edit/Insert state)
// or a local dataset file that cannot be read.
class DataSetError : public Error {
public:
    using Error::Error;
};

} // namespace leaf
