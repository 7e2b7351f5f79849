// The cheques of a sale: the value proposed for each cheque, what the next cheque takes
// over from the last one, the warnings and checks of a cheque, closing and cancelling.
#include "tests/finance/ChequesRecebidosFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "finance/uCadCheque_Externo_Venda.h"

using namespace cheques_recebidos_teste;

namespace {

// Registers the cheques of one sale through its dialog and checks the value proposed for each,
// what passes from one cheque to the next and how the dialog ends. dialogo() opens it for a total
// and a quantity, ds() gives the cheque in hand and grava() saves it, after which the dialog
// either offers the next cheque or closes. The cheque in hand lives in the dataset of DMClient,
// not in the dialog, and the results are read from the rows stored under note 4321.
class ChequesVenda : public ChequesRecebidosTest {
protected:
    std::unique_ptr<TfCadCheque_Externo_Venda> dialogo(const QString& total, int quantidade)
    {
        auto d = std::make_unique<TfCadCheque_Externo_Venda>();
        d->iNum_Nota = 4321;
        d->iID_Cliente = 300;
        d->iID_Vendedor = 7;
        d->iID_Usuario = 1;
        d->sNomeCorrentista = "MARIA DA FESTA";
        d->sCPF = kCPFCliente;
        // Nothing is registered yet, so the total, the amount to divide and the balance start out
        // equal.
        for (QLineEdit* e : {d->editValorTotalCheques, d->editValorDivididoCheques, d->editSaldoACadastrar}) e->setText(total);
        d->show();
        d->editChequeQuantidade->setValue(quantidade);
        // Comes after the total and the quantity, since the proposal divides one by the other.
        d->CalculaProposta();
        return d;
    }
    TClientDataSet& ds() { return *DMClient->cdsCheque_Externo; }
    QString proposta() { return ds().FieldByName("VALOR").AsMoney().toSqlText(2); }
    // Fills what the first cheque lacks and saves the cheque in hand.
    void grava(TfCadCheque_Externo_Venda& d, int numero, const char* valor = nullptr)
    {
        // Branch and account are filled only when empty, so values taken over from the previous
        // cheque stay and can be checked. Without a valor the proposed value is saved.
        ds().FieldByName("NUM_CHEQUE").SetAsInteger(numero);
        if (ds().FieldByName("AGENCIA").AsString().isEmpty()) ds().FieldByName("AGENCIA").SetAsString("0202");
        if (ds().FieldByName("NUM_CONTA").AsString().isEmpty()) ds().FieldByName("NUM_CONTA").SetAsString("7788");
        if (valor) ds().FieldByName("VALOR").SetAsMoney(Money::parse(valor));
        d.bbGravarCheques->click();
    }
};

TEST_F(ChequesVenda, EachProposalDividesWhatIsLeftAndTheDialogClosesWhenItIsRegistered)
{
    struct Caso { const char* total; int quantidade; const char* primeiro; std::vector<const char*> propostas; };
    // The first value, when given, replaces the proposal: 150.00 of 300,00 leaves 150.00 for two
    // cheques, 75.00 each. For 100,00 in three the odd cent goes first: 33.34 leaves 66.66, which
    // gives 33.33 twice.
    const Caso casos[] = {
        {"300,00", 3, nullptr, {"100.00", "100.00", "100.00"}},
        {"300,00", 3, "150.00", {"100.00", "75.00", "75.00"}},
        {"100,00", 3, nullptr, {"33.34", "33.33", "33.33"}},  // as the instalments of a sale
    };
    int numero = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.total + std::string(c.primeiro ? c.primeiro : ""));
        // The cases share one note number, so the rows of the round before would spoil the sum and
        // the count below.
        exec("delete from CHEQUE_EXTERNO where NUM_NOTA = 4321");
        auto d = dialogo(QString::fromLatin1(c.total), c.quantidade);
        for (size_t i = 0; i < c.propostas.size(); ++i) {
            // The dialog must stay open before each cheque and close only after the last one has
            // used up the total.
            ASSERT_TRUE(d->isVisible()) << i;
            EXPECT_EQ(proposta(), QString::fromLatin1(c.propostas[i])) << i;
            grava(*d, ++numero, i == 0 ? c.primeiro : nullptr);
        }
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(d->bConfirmar);
        EXPECT_EQ(money("select sum(VALOR) from CHEQUE_EXTERNO where NUM_NOTA = 4321"), Money::parse(QString::fromLatin1(c.total)));
        EXPECT_EQ(count("CHEQUE_EXTERNO where NUM_NOTA = 4321 and ID_CLIENTE = 300 and ID_VENDEDOR = 7 and CH_DEVOLVIDO = 'N'"),
                  int(c.propostas.size()));
        EXPECT_EQ(d->cdsChequesVenda->RecordCount(), int(c.propostas.size()));
    }
    // Three cheques for a quantity of 2: the last takes all that is left.
    auto d = dialogo("90,00", 2);
    exec("delete from CHEQUE_EXTERNO where NUM_NOTA = 4321");
    // Saving 20.00 of the 90,00 leaves 70.00. The second cheque takes another 20.00, which uses up
    // the quantity but leaves 50.00 still to register, so the dialog has to offer a further
    // cheque.
    grava(*d, 201, "20.00");
    grava(*d, 202, "20.00");
    EXPECT_EQ(proposta(), "50.00");
    EXPECT_EQ(ChequesRecebidos::Proposta(Money(90), 0, 0), Money(90));  // no quantity counts as one
}

TEST_F(ChequesVenda, TheNextChequeTakesOverTheDrawerAndThePayeeAndGuarantorEachInTheirPlace)
{
    auto d = dialogo("200,00", 2);
    EXPECT_EQ(ds().FieldByName("CORRENTISTA").AsString(), "MARIA DA FESTA");
    EXPECT_EQ(ds().FieldByName("CPF").AsString(), kCPFCliente);
    EXPECT_EQ(ds().FieldByName("EMISSAO").AsDate(), kHoje);
    ds().FieldByName("ID_BANCO").SetAsInteger(1);
    ds().FieldByName("CORRENTISTA").SetAsString("joao pagador");
    ds().FieldByName("CNPJ").SetAsString(kCNPJ);
    ds().FieldByName("VENCIMENTO").SetAsDate(QDate(2026, 7, 1));
    ds().FieldByName("NOMINAL_A").SetAsString("buffet alegria");
    ds().FieldByName("AVALISTA_TERCEIRO").SetAsString("pedro fiador");
    grava(*d, 301);
    ASSERT_TRUE(d->isVisible());
    // Names typed in small letters are expected in capitals. The CPF that the dialog supplied
    // stays beside the CNPJ that was typed in.
    const std::pair<const char*, QVariant> esperado[] = {
        {"CORRENTISTA", "JOAO PAGADOR"}, {"CPF", kCPFCliente}, {"CNPJ", kCNPJ}, {"AGENCIA", "0202"}, {"NUM_CONTA", "7788"},
        {"ID_BANCO", 1}, {"VENCIMENTO", QDate(2026, 7, 1)}, {"NOMINAL_A", "BUFFET ALEGRIA"},
        {"AVALISTA_TERCEIRO", "PEDRO FIADOR"}, {"NUM_NOTA", 4321}};
    for (const auto& [campo, valor] : esperado) EXPECT_EQ(ds().FieldByName(campo).Value(), valor) << campo;
    // The number is the one thing that must not be taken over, as it would make the next cheque a
    // duplicate of the last.
    EXPECT_TRUE(ds().FieldByName("NUM_CHEQUE").IsNull());
    EXPECT_EQ(d->editSaldoACadastrar->text(), "100,00");
}

TEST_F(ChequesVenda, ARefusedChequeStaysInHandAndCancellingKeepsTheSavedOnes)
{
    auto d = dialogo("300,00", 3);
    struct Caso { const char* campo; QVariant valor; const char* mensagem; };
    const Caso casos[] = {
        {"VENCIMENTO", kHoje.addDays(-1), "Atenção...\ndata de vencimento deve ser maior ou igual a data de emissão."},
        {"CPF", "111.444.777-36", "Atenção.. o CPF digitado é inválido."},
        {"VALOR", "0", "Atenção...\nO Valor do Cheque deve ser maior que zero ( 0 )."},
    };
    for (const Caso& c : casos) {
        // Kept and put back after the refusal, so each round has one wrong field only and the same
        // cheque can be saved after the loop.
        const QVariant antes = ds().FieldByName(c.campo).Value();
        ds().FieldByName(c.campo).SetValue(c.valor);
        dialogs->clear();
        grava(*d, 401);
        EXPECT_EQ(dialogs->lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(count("CHEQUE_EXTERNO where NUM_NOTA = 4321"), 0);
        ds().FieldByName(c.campo).SetValue(antes);
    }
    grava(*d, 401);
    // The same number again warns twice, and may still be saved.
    ds().FieldByName("NUM_CHEQUE").SetAsInteger(401);
    dialogs->clear();
    // Calls the handler for leaving the number field directly. It only warns, as two cheques of a
    // sale may share a number when their accounts differ.
    d->edtNumChequeExit();
    EXPECT_EQ(dialogs->texts(), QStringList({"Atenção...\nNumero de cheque já cadastrado para esta Venda.",
                                             "Verifique se tem a mesma conta ou não."}));
    // ... the duplicate check of the cheque itself refuses it (same bank, branch, account, number, CPF).
    dialogs->clear();
    grava(*d, 401);
    EXPECT_TRUE(dialogs->lastText().startsWith("Cheque já cadastrado :")) << dialogs->lastText().toStdString();
    // Only the number changes after the refusal, which shows that the refused cheque was still in
    // hand with its other fields.
    grava(*d, 402);
    ASSERT_EQ(count("CHEQUE_EXTERNO where NUM_NOTA = 4321"), 2);
    // Cancelling closes the dialog without confirming, but each cheque was stored by its own save,
    // so both rows and their log entries remain.
    d->bbCancelar->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->bConfirmar);
    EXPECT_EQ(count("CHEQUE_EXTERNO where NUM_NOTA = 4321"), 2);
    EXPECT_EQ(logs("I").size(), 2);
}

}  // namespace
