#pragma once
// The product files of the benchmarks: `inventar` with realistic descriptions, about 50 lines and
// 500 suppliers, `lineas` and `proveedo` to match. The codes are the multiples of 10 from 10 on, in
// the order the products were added, as a shop whose codes all came from code generation has them.
// Built once by a child process and kept beside the program (<folder>/<count>).

#include <QString>

#include <cstdint>
#include <vector>

namespace orv::inventory::bench {

inline constexpr int LineCount = 50;
inline constexpr int SupplierCount = 500;

// The folder of the files, beside the program.
QString folderBeside(const char* program);
// Names the files of that size and builds the ones missing (in a child process, so that the
// caller's peak memory stays its own).
void prepareFiles(const QString& folder, const std::vector<std::int64_t>& sizes);
// Names every file after the data folder of that size.
void nameFiles(const QString& folder, std::int64_t products);
QString databaseOf(const QString& folder, std::int64_t products);

// The code of the n-th product added (from 0).
QString productCode(std::int64_t n);
// The line and the supplier codes, from 0.
QString lineCode(int n);
QString supplierCode(int n);

} // namespace orv::inventory::bench
