/*
 * Records the header of an anticipation of receivables as one row of the shared dataset
 * cdsAntecipacao_Recebiveis. Abre is the way in: it searches for the row of that company, account,
 * kind and day, sets bInserir from the result, hands the amounts and texts to the dialog and shows
 * it modally. FormShow then fills the list of credit entries and the note, and bbGravarClick
 * checks the amounts, copies the widgets into the row and saves it in a transaction. bInserir must
 * be right before the dialog is shown, because both the display and the duplicate check on saving
 * depend on it.
 */
#include "finance/uAntecipacaoRecebeiveis.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>

#include "data/SqlFragment.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/ControlesFinanca.h"
#include "finance/DepositosAntecipacoes.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetProvider.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"

namespace uantecipacaorecebeiveis {

// Ends in Abort(), which leaves by exception, so nothing after a call runs. The checks in
// bbGravarClick rely on this and have no return of their own.
void recusaAnt(const QString& mensagem, QWidget* foco)
{
    BringApplicationToFront();
    ShowMessage(mensagem);
    if (foco) foco->setFocus();
    Abort();
}

// Two decimals are shown even for round amounts. The text is read again by valorAnt when saving,
// so the two must agree on the format.
QString textoAnt(Money m) { return FormatCurr(QStringLiteral("#,##0.00"), m); }

// Reads either the text textoAnt wrote or what the user typed over it. bbGravarClick calls
// ValoresLegiveis first, so text that cannot be read has been turned back before it gets here.
Money valorAnt(const QLineEdit* e)
{
    // The amounts are shown with thousands separators ("1.000,00").
    return controles_financa::LeValor(e, controles_financa::kCasasValor);
}

}  // namespace uantecipacaorecebeiveis

TfAntecipacaoRecebeiveis::TfAntecipacaoRecebeiveis(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fAntecipacaoRecebeiveis"));
    setWindowTitle(QStringLiteral("Antecipação de Recebiveis"));
    // The dataset belongs to the data module, not to the dialog: the search in Abre fills the same
    // one that is saved here.
    TClientDataSet* ds = DMClient2->cdsAntecipacao_Recebiveis;
    // The header has no identifier: a row is its company, account, date and kind.
    if (ds->Provider())
        ds->Provider()->SetKeyFields({QStringLiteral("ID_EMPRESA"), QStringLiteral("ID_BANCO_CONTA"), QStringLiteral("DATA"),
                                      QStringLiteral("TIPO_RECEBIVEL")});
    SetDsPrinc(ds);
    auto* f = new QFormLayout(PainelCampos);
    // Only the net value is created writable. The gross and the calculated net come from the
    // caller and are just shown.
    auto valor = [this](const char* nome, bool leitura) {
        auto* e = new QLineEdit(PainelCampos);
        e->setObjectName(QString::fromLatin1(nome));
        e->setAlignment(Qt::AlignRight);
        e->setReadOnly(leitura);
        return e;
    };
    edtValorBruto = valor("edtValorBruto", true);
    edtValorLiquido = valor("edtValorLiquido", false);
    edtValorLiquido->setToolTip(QStringLiteral("<- Digitar o Valor Recebido"));
    edtValorLiquidoCalculado = valor("edtValorLiquidoCalculado", true);
    cboPlanoContas = new QComboBox(PainelCampos);
    cboPlanoContas->setObjectName(QStringLiteral("cboPlanoContas"));
    cboPlanoContas->setMinimumWidth(320);
    dtpData = new QDateEdit(PainelCampos);
    dtpData->setObjectName(QStringLiteral("dtpData"));
    dtpData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The date is part of the row's key and of the search in Abre. If it could be changed here,
    // the save would no longer match the header that was looked up.
    dtpData->setEnabled(false);
    lbConta = new QLabel(PainelCampos);
    lbAgencia = new QLabel(PainelCampos);
    lbBanco = new QLabel(PainelCampos);
    lbCorrentista = new QLabel(PainelCampos);
    mmObs = new QPlainTextEdit(PainelCampos);
    mmObs->setObjectName(QStringLiteral("mmObs"));
    mmObs->setMaximumHeight(80);
    auto* liquido = new QHBoxLayout;
    liquido->addWidget(edtValorLiquido);
    liquido->addWidget(new QLabel(QStringLiteral("<- Digitar o Valor Recebido"), PainelCampos));
    f->addRow(QStringLiteral("Valor Bruto :"), edtValorBruto);
    f->addRow(QStringLiteral("Valor Liquido :"), liquido);
    f->addRow(QStringLiteral("Valor Liquido Calculado:"), edtValorLiquidoCalculado);
    f->addRow(QStringLiteral("Plano de Contas :"), cboPlanoContas);
    f->addRow(QStringLiteral("Data da Antecipação :"), dtpData);
    f->addRow(QStringLiteral("Conta Bancária da Antecipação :"), lbConta);
    f->addRow(QStringLiteral("Agência :"), lbAgencia);
    f->addRow(QStringLiteral("Banco:"), lbBanco);
    f->addRow(QStringLiteral("Correntista :"), lbCorrentista);
    f->addRow(QStringLiteral("Observações :"), mmObs);
    resize(560, 420);
}

// The calculated net is for comparison only: bbGravarClick reads the other two boxes and never
// stores this one.
void TfAntecipacaoRecebeiveis::SetValores(Money bruto, Money liquido, Money calculado)
{
    using uantecipacaorecebeiveis::textoAnt;
    edtValorBruto->setText(textoAnt(bruto));
    edtValorLiquido->setText(textoAnt(liquido));
    edtValorLiquidoCalculado->setText(textoAnt(calculado));
}

void TfAntecipacaoRecebeiveis::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    // An empty caption leaves the message line as the base form set it.
    if (!sMensagem.isEmpty()) LMensagem->setText(sMensagem);
    // Credit entries of the current company.
    cboPlanoContas->clear();
    // Row 0 carries no ID and stands for "nothing chosen"; bbGravarClick refuses it.
    cboPlanoContas->addItem(QString(), QVariant());
    // ID > 0 keeps out of the list the IDs that the save would refuse anyway.
    SqlFragment cond(QStringLiteral(" and ID_EMPRESA = ? and ID > 0"), {DMClient ? DMClient->idEmpresa_DM : 0});
    cond.append(TDMClient2::CondicaoSinalPlanoConta(QStringLiteral("+")));
    cond.sql += QStringLiteral(" order by DESCRICAO");
    if (DMClient2->LocalizaPlanoContas(cond)) {
        TClientDataSet* p = DMClient2->cdsConsPlanoContas;
        for (p->First(); !p->Eof(); p->Next())
            cboPlanoContas->addItem(p->FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                                    p->FieldByName(QStringLiteral("ID")).AsInteger());
    }
    TClientDataSet* ds = dsPrinc();
    // The caller's entry wins; the stored one is used only when an existing header is edited and
    // the caller gave none. With 0 from the caller and 12 in the row, 12 is selected.
    int plano = iID_Plano_Conta;
    if (!bInserir && plano <= 0 && ds && ds->Active()) plano = ds->FieldByName(QStringLiteral("ID_PLANO_CONTA")).AsInteger();
    // findData gives -1 for an entry that is not among the listed credit entries. The blank row is
    // then selected and the user has to choose again.
    const int i = cboPlanoContas->findData(plano);
    cboPlanoContas->setCurrentIndex(i < 0 ? 0 : i);
    if (!bInserir && ds && ds->Active()) mmObs->setPlainText(ds->FieldByName(QStringLiteral("OBS")).AsString());
    cboPlanoContas->setFocus();
}

// All checks come before the first field is touched, so a refusal leaves the row as it was.
void TfAntecipacaoRecebeiveis::bbGravarClick()
{
    using uantecipacaorecebeiveis::recusaAnt;
    using uantecipacaorecebeiveis::valorAnt;
    namespace cf = controles_financa;
    // An amount that cannot be read, or with more decimals than money has, is corrected first.
    if (!cf::ValoresLegiveis({{edtValorBruto, cf::kCasasValor}, {edtValorLiquido, cf::kCasasValor}})) return;
    const Money bruto = valorAnt(edtValorBruto);
    const Money liquido = valorAnt(edtValorLiquido);
    // The gross box is read-only, so the focus goes to the net value, the one amount that can be
    // typed.
    if (bruto <= Money())
        recusaAnt(QStringLiteral("Atenção...\nNão é permitido Valor Bruto menor ou igual a zero (0)."), edtValorLiquido);
    if (liquido <= Money())
        recusaAnt(QStringLiteral("Atenção...\nNão é permitido Valor Liquido menor ou igual a zero (0)."), edtValorLiquido);
    // What the bank hands over is the documents' worth less its discount, never more.
    if (liquido > bruto)
        recusaAnt(QStringLiteral("Atenção...\nNão é permitido Valor Liquido maior que o Valor Bruto."), edtValorLiquido);
    // The blank row has an invalid QVariant, which is tested before the number is read.
    if (!cboPlanoContas->currentData().isValid() || cboPlanoContas->currentData().toInt() <= 0)
        recusaAnt(QStringLiteral("Atenção...\nÉ necessário informar um plano de contas."), cboPlanoContas);
    TClientDataSet* ds = dsPrinc();
    // Fields accept values only while the row is being inserted or edited.
    if (ds->State() != TDataSetState::dsInsert && ds->State() != TDataSetState::dsEdit) ds->Edit();
    // Company, account, kind and date are the values Abre searched with, so an edited header keeps
    // its key.
    ds->FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(iID_Empresa);
    ds->FieldByName(QStringLiteral("ID_USUARIO")).SetAsInteger(IDUsuario);
    ds->FieldByName(QStringLiteral("DATA")).SetAsDate(dtpData->date());
    ds->FieldByName(QStringLiteral("ID_BANCO_CONTA")).SetAsInteger(iID_BancoConta);
    ds->FieldByName(QStringLiteral("ID_PLANO_CONTA")).SetAsInteger(cboPlanoContas->currentData().toInt());
    ds->FieldByName(QStringLiteral("VALOR_BRUTO")).SetAsMoney(bruto);
    ds->FieldByName(QStringLiteral("VALOR_LIQUIDO")).SetAsMoney(liquido);
    ds->FieldByName(QStringLiteral("TIPO_RECEBIVEL")).SetAsString(sTipo_Recebivel);
    ds->FieldByName(QStringLiteral("OBS")).SetAsString(mmObs->toPlainText());
    // The header and its audit row together. A new header goes in only while the day's
    // operation of this kind on the account has none: another station that confirmed it
    // meanwhile holds it (and the key keeps a second one out at the same instant).
    bFecharTelaAoGravar = false;
    {
        // The count and the save share this transaction, and only the Commit below makes them
        // last.
        TTransacao t(DMServer);
        if (bInserir) {
            QSqlQuery q(DMServer->Conexao());
            q.prepare(QStringLiteral("select count(*) from ANTECIPACAO_RECEBIVEIS where ID_EMPRESA = ? and ID_BANCO_CONTA = ? "
                                     "and DATA = ? and TIPO_RECEBIVEL = ?"));
            // The values follow the order of the question marks, and the four columns are those
            // given to SetKeyFields; a change to the key has to be made in both places.
            for (const QVariant& v : {QVariant(iID_Empresa), QVariant(iID_BancoConta), QVariant(dtpData->date()), QVariant(sTipo_Recebivel)})
                q.addBindValue(v);
            // A failed count is raised as an error, as it must not pass for "no header yet".
            if (!q.exec() || !q.next()) throw EDatabaseError(q.lastError().text());
            if (q.value(0).toInt() > 0) {
                // Rolled back before the message, so that no transaction stays open while the box
                // waits for the user.
                t.Rollback();
                recusaAnt(DepositosAntecipacoes::TextoOperacaoAlterada(), bbGravar);
            }
        }
        TfFormBaseLancamentos::bbGravarClick();
        t.Commit();
    }
    // Reached only after the commit: an error or a refusal above leaves the dialog open.
    accept();
}

// The dialog is a local object, so everything the caller needs afterwards is in the returned flag
// or in the shared dataset.
bool TfAntecipacaoRecebeiveis::Abre(QWidget* owner, const Operacao& op)
{
    const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    TfAntecipacaoRecebeiveis d(owner);
    d.sTipo_Recebivel = op.tipo;
    d.IDUsuario = DMClient ? DMClient->IDUsuario : d.IDUsuario;
    d.iID_Empresa = empresa;
    d.iID_BancoConta = op.idBancoConta;
    d.iID_Plano_Conta = op.idPlanoConta;
    d.bPagar_Baixar = false;
    // The period search gets the same day at both ends, which narrows it to that one date.
    const bool existe = DMClient2->SelecionaAntecipacoesPeriodo_CRUD(
        op.data, op.data,
        SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_BANCO_CONTA = ? and TIPO_RECEBIVEL = ?"),
                    {empresa, op.idBancoConta, op.tipo}));
    d.bInserir = !existe;
    // With a gross of 1.000,00 and a calculated net of 970,00, a new header proposes 1.000,00 as
    // net; an existing one stored with 965,00 proposes 965,00. The gross always comes from the
    // caller, so saving an existing header refreshes it.
    const Money liquido = existe ? DMClient2->cdsAntecipacao_Recebiveis->FieldByName(QStringLiteral("VALOR_LIQUIDO")).AsMoney()
                                 : op.total;
    d.SetValores(op.total, liquido, op.liquidoCalculado);
    d.dtpData->setDate(op.data);
    QSqlQuery q(DMServer->Conexao());
    q.prepare(QStringLiteral("select BC.NUM_CONTA, BC.AGENCIA, B.NOME, BC.CORRENTISTA from BANCO_CONTA BC "
                             "left join BANCO B on (B.ID = BC.ID_BANCO) where BC.ID = ?"));
    q.addBindValue(op.idBancoConta);
    // These texts are only shown. If the account is not found the labels stay empty and the dialog
    // still opens; the left join keeps an account whose bank has no row.
    if (q.exec() && q.next()) {
        d.lbConta->setText(q.value(0).toString().trimmed());
        d.lbAgencia->setText(q.value(1).toString().trimmed());
        d.lbBanco->setText(q.value(2).toString().trimmed());
        d.lbCorrentista->setText(q.value(3).toString().trimmed());
    }
    d.sMensagem = op.mensagem;
    Dialogs().ShowModal(&d);
    return d.bConfirmar;
}
