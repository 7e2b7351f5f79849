// One open buffet order edited at two stations: the other station's save (run on its own
// attachment) lands while this one types; this station's save then finds the row changed since
// it read it, writes nothing and shows the row as stored, and the change repeated on it keeps
// both stations' figures with a net total that adds up.
#include "tests/events/PedidoBuffetFixture.h"

#include <QSqlQuery>

#include "platform/DataSetProvider.h"

namespace {

struct Gravado {
    Money bruto, acrescimo, desconto, liquido;
};

class PedidoDuasEstacoes : public PedidoBuffetFixture {
protected:
    void SetUp() override
    {
        PedidoBuffetFixture::SetUp();
        // Order 8, open, gross 500,00 with nothing added or taken off.
        PedidoCompleto(8, dia, "A", 1, "500");
        Exec("update BUFFET_INF_PEDIDO set ACRESCIMO = 0, TAXAACRESCIMO = 0, DESCONTO = 0, TAXADESCONTO = 0 where ID = 8");
    }
    Gravado Linha()
    {
        const auto r = Rows("select cast(TOTALBRUTO as varchar(30)), cast(ACRESCIMO as varchar(30)), cast(DESCONTO as varchar(30)), "
                            "cast(TOTALLIQUIDO as varchar(30)) from BUFFET_INF_PEDIDO where ID = 8");
        if (r.size() != 1u) return {};
        return {Money::parse(r[0][0].toString()), Money::parse(r[0][1].toString()), Money::parse(r[0][2].toString()),
                Money::parse(r[0][3].toString())};
    }
    // This station opens order 8 for editing.
    void Altera()
    {
        Abre(8, false);
        f->ac_visualizar->trigger();
        f->ac_alterar->trigger();
        ASSERT_EQ(D().State(), TDataSetState::dsEdit) << dialogs->texts().join("|").toStdString();
    }
    void Desconto(int valor)
    {
        Poe("DESCONTO", valor);
        f->DBEditValoresExit();
    }
};

TEST_F(PedidoDuasEstacoes, ASaveOverAnOrderChangedAtAnotherStationIsRefusedAndShowsTheStoredRow)
{
    struct Caso {
        const char* nome;
        const char* naOutra;  // what the other station saved meanwhile
        Gravado depois;       // the row as stored, which this station's form must now show
        Gravado repetido;     // the row once the discount of 50,00 is given again on it
    };
    const Caso casos[] = {
        {"surcharge there, discount here",
         "update BUFFET_INF_PEDIDO set ACRESCIMO = 100, TAXAACRESCIMO = 20, TOTALLIQUIDO = 600 where ID = 8",
         {Money(500), Money(100), Money(), Money(600)},
         {Money(500), Money(100), Money(50), Money(550)}},
        {"the same discount field at both",
         "update BUFFET_INF_PEDIDO set DESCONTO = 30, TAXADESCONTO = 6, TOTALLIQUIDO = 470 where ID = 8",
         {Money(500), Money(), Money(30), Money(470)},
         {Money(500), Money(), Money(50), Money(450)}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Exec("update BUFFET_INF_PEDIDO set TOTALBRUTO = 500, ACRESCIMO = 0, TAXAACRESCIMO = 0, DESCONTO = 0, TAXADESCONTO = 0, "
             "TOTALLIQUIDO = 500 where ID = 8");
        Altera();
        Desconto(50);
        ASSERT_EQ(M("TOTALLIQUIDO"), "450.0000");
        Exec(c.naOutra);
        dialogs->clear();
        f->ac_salvar->trigger();
        EXPECT_TRUE(dialogs->sawText("Atenção...\n" + TDataSetProvider::TextoRegistroAlterado())) << dialogs->texts().join("|").toStdString();
        EXPECT_FALSE(dialogs->sawText("Ocorreu um erro")) << dialogs->texts().join("|").toStdString();
        // Nothing of this station's save was written.
        Gravado g = Linha();
        EXPECT_EQ(g.bruto, c.depois.bruto);
        EXPECT_EQ(g.acrescimo, c.depois.acrescimo);
        EXPECT_EQ(g.desconto, c.depois.desconto);
        EXPECT_EQ(g.liquido, c.depois.liquido);
        // The form shows the row as stored, still in editing for the change to be repeated.
        ASSERT_EQ(D().State(), TDataSetState::dsEdit);
        EXPECT_EQ(D().FieldByName("ACRESCIMO").AsMoney(), c.depois.acrescimo);
        EXPECT_EQ(D().FieldByName("DESCONTO").AsMoney(), c.depois.desconto);
        EXPECT_EQ(D().FieldByName("TOTALLIQUIDO").AsMoney(), c.depois.liquido);
        // Repeated on the stored row, the discount goes through and the net total adds up.
        Desconto(50);
        dialogs->clear();
        f->ac_salvar->trigger();
        EXPECT_EQ(D().State(), TDataSetState::dsBrowse) << dialogs->texts().join("|").toStdString();
        g = Linha();
        EXPECT_EQ(g.acrescimo, c.repetido.acrescimo);
        EXPECT_EQ(g.desconto, c.repetido.desconto);
        EXPECT_EQ(g.liquido, c.repetido.liquido);
        EXPECT_EQ(g.bruto + g.acrescimo - g.desconto, g.liquido);
        f.reset();
    }
}

// An extra menu row of the order changed at both stations: the second apply writes nothing and
// the dataset holds the row as stored.
TEST_F(PedidoDuasEstacoes, AnExtraMenuRowChangedAtAnotherStationIsRefusedAndReadAgain)
{
    Cardapio(4, "MINI PIZZA", "10");
    Adicional(8, 4, "10", "10", "N");
    ASSERT_TRUE(ev->Selecionar_Buffet_Inf_Pedido_Card_Adicional_CRUD(SqlFragment(QStringLiteral(" and ID_PEDIDO = ?"), {8}), QString()));
    TClientDataSet& adic = *ev->cdsBuffet_Inf_Ped_Card_Adic;
    ASSERT_EQ(adic.RecordCount(), 1);
    Exec("update BUFFET_INF_PED_CARD_ADIC set QUANTIDADE = 12 where ID_PEDIDO = 8");
    adic.Edit();
    adic.FieldByName("VALOR").SetAsMoney(Money(15));
    adic.Post();
    dialogs->clear();
    EXPECT_GT(adic.ApplyUpdates(0), 0);
    EXPECT_TRUE(dialogs->sawText("Atenção...\n" + TDataSetProvider::TextoRegistroAlterado())) << dialogs->texts().join("|").toStdString();
    const auto r = Rows("select cast(QUANTIDADE as varchar(30)), cast(VALOR as varchar(30)) from BUFFET_INF_PED_CARD_ADIC where ID_PEDIDO = 8");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(Money::parse(r[0][0].toString()), Money(12));
    EXPECT_EQ(Money::parse(r[0][1].toString()), Money(10));
    EXPECT_EQ(adic.FieldByName("QUANTIDADE").AsMoney(), Money(12));
    EXPECT_EQ(adic.FieldByName("VALOR").AsMoney(), Money(10));
    EXPECT_FALSE(adic.HasChanges());
}

}  // namespace
