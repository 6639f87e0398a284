#pragma once
// Makes the fields of a record file known to filter expressions under their prefixed names
// ("FAC:PROVEEDOR"; names compare without regard to case). Each evaluation reads the field from
// the file's record buffer as the running task sees it then.

#include "expr/scope.h"
#include "store/layout.h"

namespace orv {

// Every single field and the memo; array fields are not bound (no filter names an element).
void bindFields(expr::Scope& scope, const store::FileDecl& file);

// The value of `field` whose bytes start at `at`: texts without trailing blanks, numbers exact.
expr::Value fieldValue(const store::FieldDecl& field, const char* at);

} // namespace orv
