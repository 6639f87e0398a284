/*
 * Holds two constant tables over the same 42 files and answers the catalogue's queries from them.
 * declaredFiles serves the full list, the used subset, the search by label and the buffer set-up,
 * while registrations keeps its own order and its own spelling of prefixes and labels. The spans
 * handed out view these static arrays, so callers own nothing and may keep them while the program
 * runs. A new file has to be entered in both tables.
 */
#include "data/files.h"

#include "data/ajuslib.h"
#include "data/ajustes.h"
#include "data/archivos.h"
#include "data/bancos.h"
#include "data/cierres.h"
#include "data/clientes.h"
#include "data/compania.h"
#include "data/compras.h"
#include "data/control.h"
#include "data/cuadreve.h"
#include "data/default.h"
#include "data/detcaja.h"
#include "data/detemp.h"
#include "data/detrec.h"
#include "data/detven.h"
#include "data/facfis.h"
#include "data/facfisde.h"
#include "data/facitems.h"
#include "data/facturas.h"
#include "data/fallasdi.h"
#include "data/fecvenop.h"
#include "data/inventar.h"
#include "data/librocli.h"
#include "data/lineas.h"
#include "data/maestros.h"
#include "data/mbancos.h"
#include "data/pedidos.h"
#include "data/postcob.h"
#include "data/postfac.h"
#include "data/precios.h"
#include "data/proveedo.h"
#include "data/reclamos.h"
#include "data/stainv.h"
#include "data/tags.h"
#include "data/transa.h"
#include "data/users.h"
#include "data/vcheque.h"
#include "data/vendedor.h"
#include "data/venefec.h"
#include "data/venta.h"
#include "data/version_registry.h"
#include "data/vtacpra.h"
#include "data/vtarjeta.h"
#include "tasks/task_context.h"

#include <QLatin1StringView>

#include <iterator>

namespace orv::data {
namespace {

// Length of the leading group of declaredFiles, ajustesFile to vtacpraFile, which usedFiles cuts
// off by count. A file added to that group needs this number raised as well, or vtacpraFile drops
// out of the result.
constexpr std::size_t usedCount = 17;

// The addresses of objects defined in other source files are constants, so this table does not
// depend on the order in which those files are initialized.
constexpr const store::FileDecl* declaredFiles[] = {
    // used by the procedures
    &ajustesFile,
    &companiaFile,
    &comprasFile,
    &controlFile,
    &cuadreveFile,
    &defaultFile,
    &detvenFile,
    &facitemsFile,
    &facturasFile,
    &fallasdiFile,
    &inventarFile,
    &lineasFile,
    &proveedoFile,
    &stainvFile,
    &transaFile,
    &ventaFile,
    &vtacpraFile,
    // declared for upgrade only
    &ajuslibFile,
    &archivosFile,
    &bancosFile,
    &clientesFile,
    &detcajaFile,
    &detempFile,
    &detrecFile,
    &facfisFile,
    &facfisdeFile,
    &fecvenopFile,
    &librocliFile,
    &maestrosFile,
    &mbancosFile,
    &pedidosFile,
    &postcobFile,
    &postfacFile,
    &preciosFile,
    &reclamosFile,
    &tagsFile,
    &usersFile,
    &vchequeFile,
    &vendedorFile,
    &venefecFile,
    &vtarjetaFile,
    // the program's own, beyond the declared layout
    &cierresFile,
};
// 17 used, 24 for upgrade only and cierres. Only the total is checked; the grouping that usedCount
// relies on has to be kept by hand.
static_assert(std::size(declaredFiles) == 42);

// The prefixes stay distinct even when case is ignored: vendedor has ven, and venefec is entered
// as VEN1.
constexpr KitRegistration registrations[] = {
    {&pedidosFile, "PED", "Pedidos"},   {&tagsFile, "TAG", "Tags"},
    {&vtarjetaFile, "VTJ", "VTARJETA"}, {&ajuslibFile, "AJL", "ajuslib"},
    {&ajustesFile, "aju", "ajustes"},   {&archivosFile, "arc", "archivos"},
    {&bancosFile, "ban", "bancos"},     {&clientesFile, "cli", "clientes"},
    {&companiaFile, "com", "compania"}, {&comprasFile, "cpr", "compras"},
    {&controlFile, "con", "control"},   {&cuadreveFile, "cvv", "cuadreve"},
    {&defaultFile, "def", "default"},   {&detcajaFile, "dcj", "detcaja"},
    {&detempFile, "dtm", "detemp"},     {&detrecFile, "dtr", "detrec"},
    {&detvenFile, "dvt", "detven"},     {&facfisFile, "ffc", "facfis"},
    {&facfisdeFile, "fdt", "facfisde"}, {&facitemsFile, "ffd", "facitems"},
    {&facturasFile, "fac", "facturas"}, {&fallasdiFile, "fal", "fallasdi"},
    {&fecvenopFile, "fvo", "fecvenop"}, {&inventarFile, "inv", "inventar"},
    {&librocliFile, "LIB", "librocli"}, {&lineasFile, "lin", "lineas"},
    {&maestrosFile, "mae", "maestros"}, {&mbancosFile, "mba", "mbancos"},
    {&postcobFile, "pos", "postcob"},   {&postfacFile, "pcb", "postfac"},
    {&preciosFile, "pre", "precios"},   {&proveedoFile, "pro", "proveedo"},
    {&reclamosFile, "rec", "reclamos"}, {&stainvFile, "sta", "stainv"},
    {&transaFile, "tra", "transa"},     {&usersFile, "usr", "users"},
    {&vchequeFile, "vch", "vcheque"},   {&vendedorFile, "ven", "vendedor"},
    {&venefecFile, "VEN1", "venefec"},  {&ventaFile, "vta", "venta"},
    {&vtacpraFile, "vcp", "vtacpra"},   {&cierresFile, "cie", "cierres"},
};
static_assert(std::size(registrations) == 42);

} // namespace

std::span<const store::FileDecl* const> allFiles() {
    return declaredFiles;
}

std::span<const store::FileDecl* const> usedFiles() {
    return allFiles().first(usedCount);
}

// Goes through all 42 files, so cierres and the upgrade-only files are found too, but not the
// version registry, which is outside the table. For example, "FACTURAS" finds facturasFile.
const store::FileDecl* fileByLabel(QStringView label) {
    for (const store::FileDecl* file : declaredFiles) {
        if (label.compare(QLatin1StringView(file->label), Qt::CaseInsensitive) == 0)
            return file;
    }
    return nullptr;
}

std::span<const KitRegistration> kitRegistrations() {
    return registrations;
}

void registerRecordBuffers() {
    // A plain flag without a lock, so calls must not overlap.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // The size registered is that of the whole struct, memo included: 834 bytes for inventar, not
    // its record length of 322.
    for (const store::FileDecl* file : declaredFiles)
        registerTaskPrivate(file->buffer, file->bufferSize);
    // The version registry is not in declaredFiles, so the loop above does not reach it.
    registerTaskPrivate(versionFile.buffer, versionFile.bufferSize);
}

} // namespace orv::data
