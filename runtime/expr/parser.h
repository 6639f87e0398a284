#pragma once
// Builds the tree of an expression text, resolving names against a scope.
//
// Grammar, loosest binding first (every binary operator groups to the left):
//   or         := and { OR and }
//   and        := not { AND not }
//   not        := (NOT | ~) not | comparison
//   comparison := concat { (= | <> | ~= | < | > | <= | =< | >= | =>) concat }
//   concat     := sum { & sum }
//   sum        := product { (+ | -) product }
//   product    := unary { (* | /) unary }
//   unary      := (- | +) unary | primary
//   primary    := number | 'text' | name | function ( or { , or } ) | ( or )
// AND, OR and NOT compare without regard to case.

#include "expr/nodes.h"
#include "expr/scope.h"

#include <QStringView>

namespace orv::expr {

// Nesting deeper than this is refused, so that neither parsing nor evaluation can exhaust the
// stack on hostile input.
constexpr int maxDepth = 200;

// Throws Failure with the position of the first fault.
NodePtr parseTree(QStringView text, const Scope& scope);

} // namespace orv::expr
