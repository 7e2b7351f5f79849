// The note's lists and the ownership of items, duplicates, parties and values.
#include <gtest/gtest.h>
#include <QPointer>

#include "CalcNFTestes.h"

using namespace UClsCalcNF;

namespace {

// Fills the item with values that differ from what Inicializar leaves, such as cst70 against
// cst41, csosn203 against csosn900 and a rate of 18 against 0. A field that Add or Assign failed
// to carry over would then show as a mismatch instead of passing by chance, so keep new values
// here away from the defaults.
void PreencheItem(TItemNF& i)
{
    i.CodProduto = QStringLiteral("000123");
    i.ValorUnitario = M("12.34");
    i.ValorDesconto_Item = M("1.5");
    i.ValorAcrescimo_Item = M("0.25");
    i.Quantidade = 2.5;
    i.DescProduto = QStringLiteral("Bolo de chocolate");
    i.Item = 7;
    i.NCMSH = QStringLiteral("1905.90.90");
    i.AliqIPI = 4;
    i.AliqMVA = 35;
    i.Peso = 1.2;
    i.CST_ICMS = cst70;
    i.CST_PIS = pis49;
    i.CST_COFINS = cof73;
    i.CST_IPI = ipi52;
    i.ReducaoICMS = 41.67;
    i.CSOSN = csosn203;
    i.AliquotaICMS = 18;
}

} // namespace

// Adds the same working item twice with changes in between. The list must hold two separate
// snapshots, because callers reuse one working item for every line of a note.
TEST(CalcNFListas, AddKeepsAnIndependentCopy)
{
    TNotaFiscal nota(nullptr);
    TItemNF trabalho(&nota);
    PreencheItem(trabalho);
    EXPECT_EQ(nota.ItensNF()->Add(&nota, &trabalho), 0);
    // Changed only after the first Add: element 0 must still read 12.34 and 7, while element 1
    // reads 99 and 8.
    trabalho.ValorUnitario = M("99");
    trabalho.Item = 8;
    EXPECT_EQ(nota.ItensNF()->Add(&nota, &trabalho), 1);

    TItemNF* a = nota.ItensNF()->Items(0);
    TItemNF* b = (*nota.ItensNF())[1];
    EXPECT_NE(a, &trabalho);
    EXPECT_NE(a, b);
    // The copy's parent is the note passed as the first argument of Add, and it is through the
    // parent that an item later finds the note it computes against.
    EXPECT_EQ(a->parent(), &nota);
    // The search goes by object identity, not by content: the working item holds the same price
    // and number as element 1 and is still not found.
    EXPECT_EQ(nota.ItensNF()->IndexOf(&trabalho), -1);
    EXPECT_EQ(nota.ItensNF()->IndexOf(b), 1);

    // Every input is copied except the caller's ICMS rate, which no computation reads.
    EXPECT_EQ(a->CodProduto, QStringLiteral("000123"));
    EXPECT_EQ(a->ValorUnitario, M("12.34"));
    EXPECT_EQ(a->ValorDesconto_Item, M("1.5"));
    EXPECT_EQ(a->ValorAcrescimo_Item, M("0.25"));
    EXPECT_EQ(a->Quantidade, 2.5);
    EXPECT_EQ(a->DescProduto, QStringLiteral("Bolo de chocolate"));
    EXPECT_EQ(a->Item, 7);
    EXPECT_EQ(a->NCMSH, QStringLiteral("1905.90.90"));
    EXPECT_EQ(a->AliqIPI, 4.0);
    EXPECT_EQ(a->AliqMVA, 35.0);
    EXPECT_EQ(a->Peso, 1.2);
    EXPECT_EQ(a->CST_ICMS, cst70);
    EXPECT_EQ(a->CST_PIS, pis49);
    EXPECT_EQ(a->CST_COFINS, cof73);
    EXPECT_EQ(a->CST_IPI, ipi52);
    EXPECT_EQ(a->ReducaoICMS, 41.67);
    EXPECT_EQ(a->CSOSN, csosn203);
    EXPECT_EQ(a->AliquotaICMS, 0.0);

    EXPECT_EQ(b->ValorUnitario, M("99"));
    EXPECT_EQ(b->Item, 8);
    // Writing to one element must reach neither the other element nor the working item.
    b->Quantidade = 1;
    EXPECT_EQ(a->Quantidade, 2.5);
    EXPECT_EQ(trabalho.Quantidade, 2.5);
}

// Starts from a filled item, since on a new one a reset that did nothing could go unnoticed.
TEST(CalcNFListas, InicializarAndAssignOfAnItem)
{
    TNotaFiscal nota(nullptr);
    TItemNF item(&nota);
    PreencheItem(item);
    item.Inicializar();
    EXPECT_TRUE(item.CodProduto.isEmpty());
    EXPECT_EQ(item.ValorUnitario, Money());
    EXPECT_EQ(item.Quantidade, 0.0);
    EXPECT_EQ(item.CST_ICMS, cst41);
    EXPECT_EQ(item.CST_PIS, pis99);
    EXPECT_EQ(item.CST_COFINS, cof99);
    EXPECT_EQ(item.CST_IPI, ipi99);
    EXPECT_EQ(item.CSOSN, csosn900);
    EXPECT_EQ(item.AliquotaICMS, 0.0);
    // The reduction keeps its value; a new item starts with 0.
    EXPECT_EQ(item.ReducaoICMS, 41.67);
    EXPECT_EQ(TItemNF(&nota).ReducaoICMS, 0.0);

    TItemNF origem(&nota);
    PreencheItem(origem);
    // With 12 in the target and 18 in the source, the 0 expected below shows that Assign resets
    // the rate: it neither keeps the old value nor takes the source's.
    item.AliquotaICMS = 12;
    item.Assign(origem);
    EXPECT_EQ(item.ValorUnitario, M("12.34"));
    EXPECT_EQ(item.ReducaoICMS, 41.67);
    EXPECT_EQ(item.AliquotaICMS, 0.0);  // the copy's rate is left at its initial value

    // Assigning an item to itself keeps what it holds.
    origem.Assign(origem);
    // Assign from another item sets the rate to 0, so the 18 expected below holds only if
    // self-assignment skips that reset.
    EXPECT_EQ(origem.ValorUnitario, M("12.34"));
    EXPECT_EQ(origem.AliquotaICMS, 18.0);
}

TEST(CalcNFListas, PartiesAndValuesAssign)
{
    TNotaFiscal nota(nullptr);
    TEmitenteNF* e = nota.EmitenteNF();
    e->NomeRazaoSocial = QStringLiteral("Buffet Alegria Ltda");
    e->Estado = QStringLiteral("MG");
    e->CRT = crtRegimeNormal;
    e->ALiqCSOSN = 1.25;
    // The issuer is assigned to a party of another role, so the fields common to both must carry
    // across.
    nota.DestinatarioNF()->Assign(*e);
    EXPECT_EQ(nota.DestinatarioNF()->NomeRazaoSocial, QStringLiteral("Buffet Alegria Ltda"));
    EXPECT_EQ(nota.DestinatarioNF()->Estado, QStringLiteral("MG"));
    EXPECT_EQ(nota.DestinatarioNF()->CRT, crtRegimeNormal);
    EXPECT_EQ(nota.DestinatarioNF()->ALiqCSOSN, 1.25);
    e->Assign(*e);
    EXPECT_EQ(e->Estado, QStringLiteral("MG"));

    TNotaFiscal outra(nullptr);
    TValoresNF& v = *nota.ValoresNF();
    // Six different amounts, so that two fields swapped in Assign would be caught.
    v.VL_FRETE = M("1");
    v.VL_SEGURO = M("2");
    v.VL_DESPACESS = M("3");
    v.VL_TROCAS_DEV = M("4");
    v.VL_DESCONTO_GLOBAL = M("5");
    v.VL_ACRESCIMO_GLOBAL = M("6");
    outra.ValoresNF()->Assign(v);
    EXPECT_EQ(outra.ValoresNF()->VL_FRETE, M("1"));
    EXPECT_EQ(outra.ValoresNF()->VL_SEGURO, M("2"));
    EXPECT_EQ(outra.ValoresNF()->VL_DESPACESS, M("3"));
    EXPECT_EQ(outra.ValoresNF()->VL_TROCAS_DEV, M("4"));
    EXPECT_EQ(outra.ValoresNF()->VL_DESCONTO_GLOBAL, M("5"));
    EXPECT_EQ(outra.ValoresNF()->VL_ACRESCIMO_GLOBAL, M("6"));
}

// Covers Insert, which stores the caller's own object where Add stores a copy, and the errors,
// which must leave both the list and the object as they were.
TEST(CalcNFListas, InsertRemoveAndIndexErrors)
{
    TNotaFiscal nota(nullptr);
    TItemNF trabalho(&nota);
    trabalho.ValorUnitario = M("1");
    nota.ItensNF()->Add(&nota, &trabalho);
    nota.ItensNF()->Add(&nota, &trabalho);

    // Insert takes the object itself; the list owns it from then on.
    QPointer<TItemNF> proprio = new TItemNF(&nota);
    nota.ItensNF()->Insert(1, proprio);
    EXPECT_EQ(nota.NroItens(), 3);
    EXPECT_EQ(nota.ItensNF()->Items(1), proprio.data());
    EXPECT_EQ(nota.ItensNF()->IndexOf(proprio), 1);

    // The same object twice, or nothing at all, is refused and the list stays as it was.
    EXPECT_THROW(nota.ItensNF()->Insert(0, proprio), std::invalid_argument);
    EXPECT_THROW(nota.ItensNF()->Insert(0, nullptr), std::invalid_argument);
    EXPECT_THROW(nota.ItensNF()->Add(&nota, nullptr), std::invalid_argument);
    EXPECT_EQ(nota.NroItens(), 3);

    // Positions out of range.
    EXPECT_THROW(nota.ItensNF()->Items(3), std::out_of_range);
    EXPECT_THROW(nota.ItensNF()->Items(-1), std::out_of_range);
    QPointer<TItemNF> fora = new TItemNF(&nota);
    // With three items the valid positions for Insert are 0 to 3. A refused object is not freed
    // and stays with the caller, which is why it can be inserted again below.
    EXPECT_THROW(nota.ItensNF()->Insert(5, fora), std::out_of_range);
    EXPECT_FALSE(fora.isNull());
    nota.ItensNF()->Insert(3, fora);  // at the end
    EXPECT_EQ(nota.ItensNF()->IndexOf(fora), 3);

    // Remove frees the element and tells where it was.
    EXPECT_EQ(nota.ItensNF()->Remove(proprio), 1);
    // QPointer turns null when its object is destroyed, so this proves that Remove deleted the
    // item and did not merely unlink it.
    EXPECT_TRUE(proprio.isNull());
    EXPECT_EQ(nota.NroItens(), 3);
    // The working item was only ever copied into the list, so Remove answers -1 and must not free
    // it: it lives on the stack.
    EXPECT_EQ(nota.ItensNF()->Remove(&trabalho), -1);
    EXPECT_EQ(nota.ItensNF()->Remove(nullptr), -1);
    EXPECT_EQ(nota.ItensNF()->IndexOf(fora), 2);
}

TEST(CalcNFListas, ItemFreedByItsOwnerLeavesTheList)
{
    TNotaFiscal nota(nullptr);
    nota.ValoresNF()->VL_FRETE = M("10");
    // Created on the heap because the test deletes it while the first note's list still holds one
    // of its items.
    auto* outra = new TNotaFiscal(nullptr);
    outra->ValoresNF()->VL_FRETE = M("4");
    TItemNF trabalho(&nota);
    trabalho.ValorUnitario = M("30");
    trabalho.Quantidade = 1;
    nota.ItensNF()->Add(&nota, &trabalho);

    // An item of the other note, held by this note's list: it computes against its owner.
    auto* alheio = new TItemNF(outra);
    alheio->ValorUnitario = M("10");
    alheio->Quantidade = 1;
    nota.ItensNF()->Insert(1, alheio);
    // The total goes by list membership, whoever owns the item: 30 + 10 = 40. The first item's
    // share is therefore 30 of 40, or 75 %.
    EXPECT_EQ(nota.ValoresNF()->VL_TOTAL_PROD(), M("40"));
    EXPECT_EQ(alheio->VL_FRETE_PROP(), M("4"));               // the other note has no list items: 100 %
    EXPECT_EQ(nota.ItensNF()->Items(0)->VL_FRETE_PROP(), M("7.5"));  // 75 % of this note's freight

    // Freeing the other note frees its item, which leaves this list instead of dangling there.
    delete outra;
    EXPECT_EQ(nota.NroItens(), 1);
    EXPECT_EQ(nota.ValoresNF()->VL_TOTAL_PROD(), M("30"));

    // An element deleted directly leaves the list as well.
    delete nota.ItensNF()->Items(0);
    EXPECT_EQ(nota.NroItens(), 0);
}

TEST(CalcNFListas, NoteFreesWhatItOwns)
{
    QObject formulario;
    auto* nota = new TNotaFiscal(&formulario);
    QPointer<TItemNF> trabalho = new TItemNF(nota);
    nota->ItensNF()->Add(nota, trabalho);
    QPointer<TItemNF> elemento = nota->ItensNF()->Items(0);
    // A null model is accepted here and still adds an element, whereas the item list throws
    // std::invalid_argument for null.
    nota->DuplicatasNF()->Add(nota, nullptr);
    QPointer<TDuplicataNF> duplicata = nota->DuplicatasNF()->Items(0);
    QPointer<TEmitenteNF> emitente = nota->EmitenteNF();
    QPointer<TValoresNF> valores = nota->ValoresNF();
    EXPECT_EQ(duplicata->parent(), nota);
    EXPECT_EQ(emitente->parent(), nota);
    EXPECT_EQ(valores->parent(), nota);

    delete nota;
    EXPECT_TRUE(trabalho.isNull());
    EXPECT_TRUE(elemento.isNull());
    EXPECT_TRUE(duplicata.isNull());
    EXPECT_TRUE(emitente.isNull());
    EXPECT_TRUE(valores.isNull());
    EXPECT_TRUE(formulario.children().isEmpty());

    // Freed with its owner as well.
    QPointer<TNotaFiscal> outra = new TNotaFiscal(&formulario);
    QPointer<TItemNF> item = new TItemNF(outra);
    outra->ItensNF()->Insert(0, item);
    {
        QObject dono;
        // The local owner is destroyed at the end of this block and takes the note with it. The
        // item is both a child of the note and an element of its list, yet must be freed just
        // once.
        outra->setParent(&dono);
    }
    EXPECT_TRUE(outra.isNull());
    EXPECT_TRUE(item.isNull());
}

TEST(CalcNFListas, Duplicates)
{
    TNotaFiscal nota(nullptr);
    TDuplicataNF modelo(&nota);
    EXPECT_EQ(nota.DuplicatasNF()->Add(&nota, &modelo), 0);
    EXPECT_EQ(nota.DuplicatasNF()->Add(&nota, &modelo), 1);
    EXPECT_NE(nota.DuplicatasNF()->Items(0), &modelo);
    EXPECT_EQ(nota.DuplicatasNF()->IndexOf(&modelo), -1);
    // Remove returns the position the element had, 0, and the second duplicate moves up into it,
    // so index 1 is out of range afterwards.
    EXPECT_EQ(nota.DuplicatasNF()->Remove(nota.DuplicatasNF()->Items(0)), 0);
    EXPECT_EQ(nota.DuplicatasNF()->Count(), 1);
    EXPECT_THROW(nota.DuplicatasNF()->Items(1), std::out_of_range);
    nota.DuplicatasNF()->Clear();
    EXPECT_EQ(nota.DuplicatasNF()->Count(), 0);
}

// An item or a values object finds its note through its parent. With a parent of another type, or
// none, whatever depends on the note throws instead of returning zero.
TEST(CalcNFListas, ValuesNeedTheNoteAsOwner)
{
    QObject outroDono;
    TItemNF item(&outroDono);
    item.ValorUnitario = M("10");
    item.Quantidade = 2;
    EXPECT_EQ(item.VL_TOTAL_BRT(), M("20"));  // the item's own inputs alone
    // EXPECT_THROW also accepts types derived from the one named, so the two exception names used
    // here need not stand for unrelated errors.
    EXPECT_THROW(item.VL_IPI(), ECalcNFConversaoInvalida);
    EXPECT_THROW(item.PC_PROP_NF(), std::bad_cast);
    EXPECT_THROW(item.VL_CREDITO_CSOSN(), std::bad_cast);
    EXPECT_THROW(item.Calculo(), std::bad_cast);
    TItemNF semDono(nullptr);
    EXPECT_THROW(semDono.VL_TOTAL_LIQ(), std::bad_cast);

    TValoresNF valores(&outroDono);
    EXPECT_THROW(valores.VL_TOTAL_PROD(), std::bad_cast);
    EXPECT_THROW(valores.VL_TOTAL_NF(), std::bad_cast);

    // An item added through a note without an owner note computes nothing either.
    TNotaFiscal nota(nullptr);
    TItemNF trabalho(&nota);
    // The owner comes from the argument, not from the note whose list is used. The element enters
    // the list without a parent, and the note's IPI total then throws when it reads that element.
    nota.ItensNF()->Add(nullptr, &trabalho);
    EXPECT_EQ(nota.ItensNF()->Items(0)->parent(), nullptr);
    EXPECT_THROW(nota.ValoresNF()->VL_IPI(), std::bad_cast);
}
