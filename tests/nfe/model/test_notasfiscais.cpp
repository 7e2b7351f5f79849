// The list of loaded documents: each item holds a whole document, copied whole.
#include <gtest/gtest.h>

#include "nfe/model/NotasFiscais.h"
#include "tests/nfe/model/ComparaModelo.h"
#include "tests/support/QtPrinters.h"

namespace {

// Fills a list with two documents that differ in number and product code, assigns it over a list
// already in use, and compares the two item by item, down to a list nested two levels inside the
// product.
TEST(TListaNotasFiscais, AssignCopiesEveryDocumentInOrder)
{
    TListaNotasFiscais origem;
    for (int n = 1; n <= 2; ++n) {
        TNFe& nfe = origem.Add().NFe;
        nfe.Ide.nNF = n;
        nfe.Emit.CNPJCPF = "11222333000181";
        TProd& p = nfe.Det.Add().Prod;
        p.cProd = QString("P%1").arg(n);
        p.DI.Add().adi.Add().cFabricante = "FAB";
    }
    TListaNotasFiscais destino;
    // Three items already stand in the target, so the count tells the outcomes apart: appending
    // would give 5, overwriting without shrinking 3, replacing 2.
    destino.Add().NFe.Ide.nNF = 99;
    destino.Add();
    destino.Add();

    destino.Assign(origem);

    ASSERT_EQ(destino.Count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(DiferencasModelo(destino.Items(i).NFe, origem.Items(i).NFe), QStringList()) << i;
    EXPECT_EQ(destino.Items(1).NFe.Det.Items(0).Prod.cProd, "P2");
    EXPECT_EQ(destino.Items(0).NFe.Det.Items(0).Prod.DI.Items(0).adi.Items(0).cFabricante, "FAB");
    // A new document has the model's defaults.
    EXPECT_EQ(TListaNotasFiscais().Add().NFe.Emit.EnderEmit.xPais, TNFe().Emit.EnderEmit.xPais);
}

}  // namespace
