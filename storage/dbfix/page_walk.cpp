/*
 * Recovers table rows from a damaged SQLite file by reading its pages directly, without opening it
 * through the engine. The file becomes numbered pages, the schema on page 1 gives the tables'
 * roots, and each tree is walked from its root, noting the ranges of positions whose pages could
 * not be read. One walker serves all trees and remembers the pages it reached. Table leaves nobody
 * reached are searched last, and their rows go to tables that lost those positions, so this search
 * must follow all the walks.
 */
#include "storage/dbfix/page_walk.h"

#include "store/sqlite_query.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <set>

namespace orv::dbfix {
namespace {

// The two ends of the position range. Ranges of lost positions exclude their lower bound and
// include their upper one.
constexpr std::int64_t noPosition = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t endPosition = std::numeric_limits<std::int64_t>::max();
constexpr std::uint8_t tableInterior = 0x05;
constexpr std::uint8_t tableLeaf = 0x0D;
constexpr std::uint8_t indexInterior = 0x02;
constexpr std::uint8_t indexLeaf = 0x0A;
constexpr int headerBytes = 100;
// A tree deeper than this is a loop in a damaged file.
constexpr int deepestTree = 40;

bool validPageSize(int size) {
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 3000 & 2999
    // is not.
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

bool isTreePage(std::uint8_t kind) {
    return kind == tableInterior || kind == tableLeaf || kind == indexInterior || kind == indexLeaf;
}

// The file's bytes as pages; numbers count from 1, as the file format's do.
class Pages {
public:
    // The pages of `bytes` at `pageSize` (0: the size the header states, when it is valid).
    Pages(QByteArray bytes, int pageSize)
        : bytes_(std::move(bytes)), pageSize_(pageSize ? pageSize : statedPageSize()) {
        usable_ = pageSize_ - reservedBytes();
    }

    int pageSize() const { return pageSize_; }
    int usable() const { return usable_; }
    std::uint32_t count() const {
        // A partial page at the end of the file is not counted.
        return pageSize_ == 0 ? 0 : static_cast<std::uint32_t>(bytes_.size() / pageSize_);
    }
    bool has(std::uint32_t page) const { return page >= 1 && page <= count(); }
    // The bytes of `page`; only for a page the file has.
    const std::uint8_t* page(std::uint32_t number) const {
        return reinterpret_cast<const std::uint8_t*>(bytes_.constData()) +
               static_cast<qsizetype>(number - 1) * pageSize_;
    }
    // Where the tree page's header starts within it.
    static int headerAt(std::uint32_t page) { return page == 1 ? headerBytes : 0; }
    // A page the file does not have answers 0, which is no tree page's kind.
    std::uint8_t kind(std::uint32_t number) const { return has(number) ? page(number)[headerAt(number)] : 0; }
    std::uint32_t freeListTrunk() const { return bytes_.size() >= headerBytes ? word32(32) : 0; }

private:
    std::uint32_t word32(int at) const {
        const auto* b = reinterpret_cast<const std::uint8_t*>(bytes_.constData()) + at;
        return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
    }

    int statedPageSize() const {
        if (bytes_.size() < headerBytes)
            return 0;
        const int stated =
            (static_cast<std::uint8_t>(bytes_[16]) << 8) | static_cast<std::uint8_t>(bytes_[17]);
        // 65536 does not fit in the two bytes, so the format writes it as 1. Otherwise the bytes
        // are the size itself: 0x10 0x00 is 4096.
        const int size = stated == 1 ? 65536 : stated;
        return validPageSize(size) && bytes_.size() >= size ? size : 0;
    }
    int reservedBytes() const {
        const int reserved = bytes_.size() >= headerBytes ? static_cast<std::uint8_t>(bytes_[20]) : 0;
        // SQLite requires at least 480 usable bytes in a page; a reserve that leaves fewer is
        // taken for damage and read as 0. With pages of 512 bytes, 32 is accepted and 33 is not.
        return pageSize_ - reserved >= 480 ? reserved : 0;
    }

    // Declared before pageSize_ because members are initialised in this order and statedPageSize()
    // reads the bytes.
    QByteArray bytes_;
    int pageSize_;
    int usable_ = 0;
};

// Reads within one page: every read past its end fails instead of reaching outside it.
class Cursor {
public:
    Cursor(const std::uint8_t* data, int size, int at) : data_(data), size_(size), at_(at) {}
    bool ok() const { return ok_; }
    int at() const { return at_; }
    std::uint32_t byte() { return need(1) ? data_[at_++] : 0; }
    // Each read a statement of its own: the operands of an operator are not read in a fixed order.
    std::uint32_t word16() {
        const std::uint32_t high = byte();
        return (high << 8) | byte();
    }
    std::uint32_t word32() {
        const std::uint32_t high = word16();
        return (high << 16) | word16();
    }
    // Seven bits come from each byte while its high bit is set, and a ninth byte gives all eight,
    // 64 bits in total. 0x81 0x00 reads as 1, then 1 * 128 + 0 = 128.
    std::uint64_t varint() {
        std::uint64_t value = 0;
        for (int i = 0; i < 9; ++i) {
            const std::uint32_t b = byte();
            if (i == 8)
                return (value << 8) | b;
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80))
                break;
        }
        return value;
    }

private:
    // A failure sticks: later reads answer 0 and do not advance, so callers may read several
    // fields and ask ok() once.
    bool need(int n) {
        ok_ = ok_ && at_ + n <= size_;
        return ok_;
    }

    const std::uint8_t* data_;
    int size_;
    int at_;
    bool ok_ = true;
};

// Offsets count from the start of the page, also on page 1; rightChild stays 0 for leaves.
struct PageHeader {
    std::uint8_t kind = 0;
    std::uint32_t cells = 0;
    std::uint32_t rightChild = 0;
    std::vector<int> cellOffsets;
};

// Serves as the test of a tree page as well: one cell offset out of bounds refuses the whole page.
std::optional<PageHeader> readHeader(const Pages& pages, std::uint32_t number) {
    if (!pages.has(number))
        return std::nullopt;
    Cursor at(pages.page(number), pages.usable(), Pages::headerAt(number));
    PageHeader header;
    header.kind = static_cast<std::uint8_t>(at.byte());
    at.word16(); // first free block
    header.cells = at.word16();
    at.word16(); // start of the cell content
    at.byte();   // fragmented bytes
    if (header.kind == tableInterior || header.kind == indexInterior)
        header.rightChild = at.word32();
    // Cells may not begin inside the header or the pointers. On page 2, a leaf with 3 cells has 8
    // bytes of header and 6 of pointers, so an offset below 14 is refused.
    const int pointersEnd = at.at() + 2 * static_cast<int>(header.cells);
    if (!at.ok() || !isTreePage(header.kind) || pointersEnd > pages.usable())
        return std::nullopt;
    for (std::uint32_t i = 0; i < header.cells; ++i) {
        const int offset = static_cast<int>(at.word16());
        if (offset < pointersEnd || offset >= pages.usable())
            return std::nullopt;
        header.cellOffsets.push_back(offset);
    }
    return header;
}

// The pages of the file at the size its header states or, when that is damaged, at the size where
// valid tree pages are both many and the larger share of the pages: a size below the true one
// puts most boundaries inside pages, a size above it skips the pages between its boundaries.
Pages pagesOf(const QByteArray& bytes) {
    if (Pages stated(bytes, 0); stated.pageSize() != 0)
        return stated;
    int best = 512;
    double bestScore = 0;
    for (int size = 512; size <= 65536; size *= 2) {
        const Pages candidate(bytes, size);
        double valid = 0;
        for (std::uint32_t page = 1; page <= candidate.count(); ++page)
            valid += readHeader(candidate, page) ? 1 : 0;
        // Take 100 pages of 4096 bytes, 90 of them valid: 90 * 90 / 100 = 81. Read at 2048, the
        // same 90 among 200 score 40.5; at 8192, about 45 among 50 score 40.5 too.
        const double score = candidate.count() ? valid * valid / candidate.count() : 0;
        // A tie keeps the smaller size, and a file without any valid page ends at 512.
        if (score > bestScore) {
            best = size;
            bestScore = score;
        }
    }
    return Pages(bytes, best);
}

// A leaf cell's payload, following its overflow pages; nullopt when a page of it is missing.
std::optional<std::vector<std::uint8_t>> payloadOf(const Pages& pages, std::uint32_t number, int offset,
                                                   std::int64_t& position) {
    Cursor at(pages.page(number), pages.usable(), offset);
    const std::uint64_t size = at.varint();
    position = static_cast<std::int64_t>(at.varint());
    const std::uint64_t usable = static_cast<std::uint64_t>(pages.usable());
    // A damaged length could ask for any amount of memory; this bound stops it and keeps the later
    // conversions to int in range.
    if (!at.ok() || size > std::uint64_t{1} << 30)
        return std::nullopt;
    // With 4096 usable bytes maxLocal is 4061 and minLocal 489. A payload of 5000 keeps 489 + 4511
    // % 4092 = 908 bytes here and fills one overflow page with 4092. One of 4500 would keep 4500,
    // over the limit, so it keeps 489 and sends out 4011.
    const std::uint64_t maxLocal = usable - 35;
    const std::uint64_t minLocal = (usable - 12) * 32 / 255 - 23;
    std::uint64_t local = size;
    if (size > maxLocal) {
        local = minLocal + (size - minLocal) % (usable - 4);
        if (local > maxLocal)
            local = minLocal;
    }
    // The four bytes are the number of the first overflow page, which follows the local part and
    // must lie within the page too.
    if (static_cast<std::uint64_t>(at.at()) + local + (local < size ? 4 : 0) > usable)
        return std::nullopt;
    const std::uint8_t* data = pages.page(number);
    std::vector<std::uint8_t> payload(data + at.at(), data + at.at() + local);
    if (local == size)
        return payload;
    Cursor link(data, pages.usable(), at.at() + static_cast<int>(local));
    std::uint32_t overflow = link.word32();
    std::set<std::uint32_t> seen;
    while (payload.size() < size) {
        // The chain ends in page 0, which no file has, so a chain that is too short fails here, as
        // does one that comes back to a page already used.
        if (!pages.has(overflow) || !seen.insert(overflow).second)
            return std::nullopt;
        const std::uint8_t* page = pages.page(overflow);
        const std::size_t take = std::min<std::size_t>(size - payload.size(), usable - 4);
        payload.insert(payload.end(), page + 4, page + 4 + take);
        overflow = Cursor(page, 4, 0).word32();
    }
    return payload;
}

std::int64_t bigEndian(const std::uint8_t* bytes, int length) {
    // Starting from all ones extends the sign of a negative number: 0xFF 0xFE gives -2. The first
    // byte is read whatever the length, so length must be at least 1.
    std::uint64_t value = bytes[0] & 0x80 ? ~std::uint64_t{0} : 0;
    for (int i = 0; i < length; ++i)
        value = (value << 8) | bytes[i];
    return static_cast<std::int64_t>(value);
}

// The values of a record; nullopt when its header does not describe its body.
std::optional<std::vector<Value>> decodeRecord(const std::vector<std::uint8_t>& payload) {
    // The header gives its own size and then one type per value; the values follow without gaps.
    // The bytes 03 01 13 07 61 62 63 have a header of 3, a one-byte integer and a text of (19 -
    // 12) / 2 = 3 bytes: the values 7 and "abc".
    Cursor header(payload.data(), static_cast<int>(payload.size()), 0);
    const std::uint64_t headerSize = header.varint();
    if (!header.ok() || headerSize > payload.size())
        return std::nullopt;
    std::vector<std::uint64_t> types;
    while (header.ok() && static_cast<std::uint64_t>(header.at()) < headerSize)
        types.push_back(header.varint());
    if (!header.ok() || static_cast<std::uint64_t>(header.at()) != headerSize)
        return std::nullopt;
    static constexpr std::array<int, 8> widths{0, 1, 2, 3, 4, 6, 8, 8};
    std::size_t at = headerSize;
    std::vector<Value> values;
    for (const std::uint64_t type : types) {
        // The position at never passes the payload's size, so the subtraction below cannot wrap
        // round.
        const std::uint64_t length = type < 8 ? widths[type] : type >= 12 ? (type - 12) / 2 : 0;
        if (type == 10 || type == 11 || length > payload.size() - at)
            return std::nullopt;
        const std::uint8_t* bytes = payload.data() + at;
        if (type == 0) {
            // An INTEGER PRIMARY KEY column is stored as null too; its value is the cell's
            // position.
            values.emplace_back(std::monostate{});
        } else if (type < 7) {
            values.emplace_back(bigEndian(bytes, static_cast<int>(length)));
        } else if (type == 7) {
            const auto bits = static_cast<std::uint64_t>(bigEndian(bytes, 8));
            double real;
            std::memcpy(&real, &bits, sizeof real);
            values.emplace_back(real);
        } else if (type == 8 || type == 9) {
            values.emplace_back(static_cast<std::int64_t>(type - 8));
        } else if (type % 2 == 0) {
            values.emplace_back(std::vector<std::uint8_t>(bytes, bytes + length));
        } else {
            values.emplace_back(std::string(reinterpret_cast<const char*>(bytes), length));
        }
        at += length;
    }
    // Bytes left over mean that the header belongs to some other body, so the record is refused.
    if (at != payload.size())
        return std::nullopt;
    return values;
}

// A row not yet given to a table; position is its rowid.
struct Cell {
    std::int64_t position = 0;
    std::vector<Value> values;
};

// Walks tables' trees, remembering every page it reached.
class TreeWalk {
public:
    explicit TreeWalk(const Pages& pages) : pages_(pages) {}

    // The rows of the table rooted at `root`; positions of pages that could not be read go to `lost`.
    std::vector<Cell> table(std::uint32_t root, std::vector<LostPositions>& lost) {
        std::vector<Cell> cells;
        walk(root, noPosition, endPosition, 0, cells, lost);
        return cells;
    }
    // Pages of an index tree, reached so that they are not searched for rows.
    void index(std::uint32_t page, int depth = 0) {
        const std::optional<PageHeader> header = readHeader(pages_, page);
        // The insertion precedes the test of the kind, so index leaves are marked as reached too
        // before the walk turns back from them.
        if (!header || depth > deepestTree || !reached_.insert(page).second || header->kind != indexInterior)
            return;
        for (const int offset : header->cellOffsets)
            index(Cursor(pages_.page(page), pages_.usable(), offset).word32(), depth + 1);
        index(header->rightChild, depth + 1);
    }
    // Freed pages can still hold deleted rows. Marking them as reached keeps those rows from being
    // brought back by the search of unreached pages.
    void freeList(std::uint32_t trunk) {
        for (int trunks = 0; pages_.has(trunk) && trunks < 1 << 20 && reached_.insert(trunk).second;
             ++trunks) {
            Cursor at(pages_.page(trunk), pages_.usable(), 0);
            const std::uint32_t next = at.word32();
            // A trunk holds the next trunk's number, a count and that many page numbers. The count
            // is capped at what fits: 4096 / 4 - 2 = 1022.
            const std::uint32_t leaves = std::min<std::uint32_t>(at.word32(), pages_.usable() / 4 - 2);
            for (std::uint32_t i = 0; i < leaves && at.ok(); ++i)
                reached_.insert(at.word32());
            trunk = next;
        }
    }
    bool reached(std::uint32_t page) const { return reached_.contains(page); }
    // The readable rows of a leaf page; false when some cell of it could not be read.
    bool leafCells(std::uint32_t page, const PageHeader& header, std::vector<Cell>& cells) const {
        bool whole = true;
        for (const int offset : header.cellOffsets) {
            Cell cell;
            const auto payload = payloadOf(pages_, page, offset, cell.position);
            auto values = payload ? decodeRecord(*payload) : std::nullopt;
            if (!values) {
                // The other cells of the page are still read; the false answer tells the caller
                // that some position in its range is missing.
                whole = false;
                continue;
            }
            cell.values = std::move(*values);
            cells.push_back(std::move(cell));
        }
        return whole;
    }

private:
    // Covers the positions above after and up to upTo. An interior cell's key is the highest
    // position in its child, so keys 10 and 20 divide the range into up to 10, 11 to 20, and above
    // 20 for the right child. If the middle page is damaged, just 11 to 20 is recorded as lost.
    void walk(std::uint32_t page, std::int64_t after, std::int64_t upTo, int depth, std::vector<Cell>& cells,
              std::vector<LostPositions>& lost) {
        const std::optional<PageHeader> header = readHeader(pages_, page);
        const bool table = header && (header->kind == tableLeaf || header->kind == tableInterior);
        // Arriving at a page a second time means a loop or two trees claiming it; the range counts
        // as lost rather than its rows being read twice.
        if (!table || depth > deepestTree || !reached_.insert(page).second) {
            lost.push_back({after, upTo});
            return;
        }
        if (header->kind == tableLeaf) {
            if (!leafCells(page, *header, cells))
                lost.push_back({after, upTo});
            return;
        }
        std::int64_t from = after;
        for (const int offset : header->cellOffsets) {
            Cursor at(pages_.page(page), pages_.usable(), offset);
            const std::uint32_t child = at.word32();
            const auto key = static_cast<std::int64_t>(at.varint());
            walk(child, from, key, depth + 1, cells, lost);
            from = key;
        }
        walk(header->rightChild, from, upTo, depth + 1, cells, lost);
    }

    const Pages& pages_;
    std::set<std::uint32_t> reached_;
};

QString textOf(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return QString::fromStdString(*text);
    return {};
}

std::int64_t numberOf(const Value& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return *number;
    // Page 0 does not exist, so a root that is no number makes the whole table count as lost.
    return 0;
}

// The columns a CREATE TABLE statement declares, as the engine reads it: each name with its declared
// type. The engine's own table of counters cannot be made by a statement: its columns are known.
std::vector<Column> columnsOf(const QString& name, const QString& createSql) {
    if (name == QLatin1String("sqlite_sequence"))
        return {{QStringLiteral("name"), {}}, {QStringLiteral("seq"), {}}};
    // The statement runs in an empty in-memory database and the engine is asked what it made of
    // it. One that fails gives no columns, which the caller takes as a sign to keep those it had.
    std::unique_ptr<store::backend::Connection> scratch;
    if (store::backend::Connection::open(QStringLiteral(":memory:"), true, scratch).code !=
            store::ErrorCode::None ||
        scratch->exec(createSql.toStdString()).code != store::ErrorCode::None)
        return {};
    std::vector<Column> columns;
    // A statement with AUTOINCREMENT makes the engine add sqlite_sequence beside the table;
    // leaving it out keeps the inner query to the one table wanted.
    store::backend::Query info(*scratch,
                               "SELECT name, type FROM pragma_table_info((SELECT name FROM sqlite_schema "
                               "WHERE type = 'table' AND name <> 'sqlite_sequence'))");
    while (info.next())
        columns.push_back({QString::fromStdString(info.text(0)), QString::fromStdString(info.text(1))});
    return columns;
}

struct SchemaEntry {
    QString type;
    QString name;
    std::uint32_t root = 0;
    QString sql;
};

std::vector<SchemaEntry> readSchema(TreeWalk& walk, bool& whole) {
    std::vector<LostPositions> lost;
    std::vector<SchemaEntry> entries;
    const std::vector<Cell> cells = walk.table(1, lost);
    // A schema without a single row counts as unread, so tables missing from it are not taken for
    // absent.
    whole = lost.empty() && !cells.empty();
    for (const Cell& cell : cells) {
        // Schema rows have five values; the third, the table an entry belongs to, is not needed.
        if (cell.values.size() != 5)
            continue;
        entries.push_back({textOf(cell.values[0]), textOf(cell.values[1]),
                           static_cast<std::uint32_t>(numberOf(cell.values[3])), textOf(cell.values[4])});
    }
    return entries;
}

bool lostAt(const RecoveredTable& table, std::int64_t position) {
    return std::any_of(table.lost.begin(), table.lost.end(), [&](const LostPositions& lost) {
        return position > lost.after && position <= lost.upTo;
    });
}

// Ranges may overlap, so a row counts in every one that contains it.
void countFound(RecoveredTable& table, std::int64_t position) {
    for (LostPositions& lost : table.lost)
        lost.found += position > lost.after && position <= lost.upTo ? 1 : 0;
}

// The table an unreached row belongs to: the first with as many columns that lost its position.
RecoveredTable* ownerOf(std::vector<RecoveredTable>& tables, const Cell& cell) {
    // With five columns and 11 to 20 lost, a table accepts a five-value row at position 15 and
    // refuses one at 25. A position already filled is refused too, so a row read through the tree
    // is not replaced by a stray one.
    for (RecoveredTable& table : tables) {
        if (table.columns.size() == cell.values.size() && lostAt(table, cell.position) &&
            !table.rows.contains(cell.position))
            return &table;
    }
    return nullptr;
}

void searchUnreachedPages(const Pages& pages, const TreeWalk& walk, Recovery& recovery) {
    // Page 1 is left out, as it belongs to the schema.
    for (std::uint32_t page = 2; page <= pages.count(); ++page) {
        if (walk.reached(page) || pages.kind(page) != tableLeaf)
            continue;
        const std::optional<PageHeader> header = readHeader(pages, page);
        std::vector<Cell> cells;
        if (!header)
            continue;
        // Whether the page was whole does not matter here: its positions are already recorded as
        // lost, and each readable row is a gain.
        walk.leafCells(page, *header, cells);
        for (Cell& cell : cells) {
            RecoveredTable* owner = ownerOf(recovery.tables, cell);
            if (!owner)
                continue;
            countFound(*owner, cell.position);
            owner->rows[cell.position] = {cell.position, std::move(cell.values)};
            ++recovery.orphanRows;
        }
    }
}

QByteArray contents(const QString& path) {
    QFile file(path);
    // A file that cannot be opened looks like an empty one: no pages, and readable stays false in
    // the result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Recovery recoverTables(const QString& path, const std::vector<WantedTable>& wanted) {
    const Pages pages = pagesOf(contents(path));
    Recovery recovery;
    recovery.pageSize = pages.pageSize();
    recovery.readable = pages.count() > 0;
    TreeWalk walk(pages);
    const std::vector<SchemaEntry> schema =
        recovery.readable ? readSchema(walk, recovery.schemaRead) : std::vector<SchemaEntry>{};
    // The free list and the indexes are marked before the tables are walked, so a table that
    // points into one of their pages loses that range instead of taking rows from it.
    walk.freeList(pages.freeListTrunk());
    for (const SchemaEntry& entry : schema)
        if (entry.type == QLatin1String("index"))
            walk.index(entry.root);
    for (const WantedTable& want : wanted) {
        RecoveredTable table{.name = want.name, .columns = columnsOf(want.name, want.createSql)};
        const auto stored = std::find_if(schema.begin(), schema.end(), [&](const SchemaEntry& entry) {
            return entry.type == QLatin1String("table") && entry.name == want.name;
        });
        if (stored == schema.end()) {
            // Absent from a schema that was read whole, the table has lost nothing. From a damaged
            // one, its entry may be what is missing, so all its positions count as lost and
            // unreached rows can still find it.
            if (!recovery.schemaRead)
                table.lost.push_back({noPosition, endPosition});
        } else {
            table.inSchema = true;
            // The stored statement describes the rows in this file, so its columns replace the
            // wanted ones when it can be read.
            if (std::vector<Column> storedColumns = columnsOf(want.name, stored->sql); !storedColumns.empty())
                table.columns = std::move(storedColumns);
            // Rows written before a column was added hold fewer values than the table has columns,
            // so short rows are kept; one with more cannot belong to it.
            for (Cell& cell : walk.table(stored->root, table.lost))
                if (cell.values.size() <= table.columns.size())
                    table.rows[cell.position] = {cell.position, std::move(cell.values)};
        }
        recovery.tables.push_back(std::move(table));
    }
    if (recovery.readable)
        searchUnreachedPages(pages, walk, recovery);
    return recovery;
}

} // namespace orv::dbfix
