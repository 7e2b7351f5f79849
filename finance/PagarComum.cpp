/*
 * Fills the boxes of the payables forms from (ID, text) queries and runs the own-cheque group.
 * Every filled box starts with an empty item that holds an invalid QVariant, and Seleciona and
 * Escolhido translate that item from and to ID 0. The cheque group keeps no data besides its
 * widgets: ID and number are parsed back from the displayed text, so Cria has to run before Zera,
 * Localiza or Pesquisa. Both cheque lookups end by reading the current row of the same dataset,
 * cdsRelChequesEmitidos.
 */
#include "finance/PagarComum.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>

#include "data/uDMServer.h"
#include "finance/ControlesFinanca.h"
#include "platform/Formats.h"

namespace pagar_comum {

// The query must give the ID in column 0 and the text in column 1; its placeholders are bound in
// the order of `valores`. When DMServer is null or the query fails, the box keeps just the empty
// item and nothing is told.
void Preenche(QComboBox* c, const QString& sql, const QVariantList& valores)
{
    c->clear();
    c->addItem(QString(), QVariant());
    if (!DMServer) return;
    QSqlQuery q(DMServer->Conexao());
    q.prepare(sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) return;
    while (q.next()) c->addItem(q.value(1).toString(), q.value(0).toInt());
}

void TiposDocumento(QComboBox* c)
{
    Preenche(c, QStringLiteral("select ID, DESCRICAO from TIPODOCUMENTO order by DESCRICAO"));
}

void TiposPagamento(QComboBox* c)
{
    Preenche(c, QStringLiteral("select ID, DESCRICAO from TIPOPAGAMENTO order by DESCRICAO"));
}

void PlanosDebito(QComboBox* c, int empresa)
{
    // coalesce keeps the accounts whose SINAL is null: a bare `null not in (...)` is not true in
    // SQL and would drop them.
    Preenche(c,
             QStringLiteral("select ID, DESCRICAO from PLANO_CONTA where ID_EMPRESA = ? and ID > 0 "
                            "and coalesce(SINAL, '') not in ('+', 'n') order by DESCRICAO"),
             {empresa});
}

void Seleciona(QComboBox* c, int id)
{
    // ID 0 skips the search; an ID that is not in the list gives -1 from findData, and both end on
    // the empty item at index 0.
    const int i = id == 0 ? -1 : c->findData(id);
    c->setCurrentIndex(i < 0 ? 0 : i);
}

int Escolhido(const QComboBox* c)
{
    // A box without a current item gives an invalid QVariant as well, so it reads as 0 like the
    // empty item.
    const QVariant v = c->currentData();
    return v.isValid() ? v.toInt() : 0;
}

}  // namespace pagar_comum

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

#include "data/SqlFragment.h"
#include "finance/uConsultaChequesInternos.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "data/reports/uDMRelClient.h"

namespace pagar_comum {

// The widgets belong to `pai` through Qt's parenting; the struct only points to them, and the
// caller places `grupo` in its layout. The connections capture the address of this struct, so it
// must not be copied or moved to another place afterwards.
void ChequeInterno::Cria(QWidget* pai)
{
    grupo = new QGroupBox(QStringLiteral("Dados Cheque :"), pai);
    grupo->setObjectName(QStringLiteral("gbCheque"));
    auto* g = new QGridLayout(grupo);
    edtID = new QLineEdit(QStringLiteral("0"), grupo);
    edtID->setObjectName(QStringLiteral("edtIDCheque"));
    edtID->setMaximumWidth(80);
    sbPesquisa = new QToolButton(grupo);
    sbPesquisa->setObjectName(QStringLiteral("sbPesquisaCheque"));
    sbPesquisa->setText(QStringLiteral("..."));
    sbPesquisa->setToolTip(QStringLiteral("Pesquisar cheque"));
    auto rotulo = [&](const char* nome) {
        auto* l = new QLabel(QStringLiteral("0"), grupo);
        l->setObjectName(QString::fromLatin1(nome));
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(70);
        l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        return l;
    };
    lblConta = rotulo("lblChequeConta");
    lblNumero = rotulo("lblChequeNumero");
    lblValor = rotulo("lblChequeValor");
    lblEmissao = rotulo("lblChequeEmissao");
    lblEmissao->clear();
    g->addWidget(new QLabel(QStringLiteral("ID Cheque"), grupo), 0, 0);
    g->addWidget(edtID, 0, 1);
    g->addWidget(sbPesquisa, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Conta"), grupo), 0, 3);
    g->addWidget(lblConta, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Nº Cheque"), grupo), 1, 0);
    g->addWidget(lblNumero, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Valor"), grupo), 1, 3);
    g->addWidget(lblValor, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Emissão"), grupo), 2, 0);
    g->addWidget(lblEmissao, 2, 1, 1, 2);
    QObject::connect(edtID, &QLineEdit::returnPressed, grupo, [this] { Localiza(); });
    QObject::connect(sbPesquisa, &QToolButton::clicked, grupo, [this] { Pesquisa(grupo->window()); });
}

// Gives 0 before Cria, and also for an empty or non-numeric text, since toInt then fails.
int ChequeInterno::ID() const { return edtID ? edtID->text().trimmed().toInt() : 0; }
int ChequeInterno::Numero() const { return lblNumero ? lblNumero->text().trimmed().toInt() : 0; }

void ChequeInterno::Zera()
{
    edtID->setText(QStringLiteral("0"));
    lblConta->setText(QStringLiteral("0"));
    lblNumero->setText(QStringLiteral("0"));
    lblValor->setText(QStringLiteral("0"));
    lblEmissao->clear();
}

namespace {
// Copies the current row, so callers check first that the dataset is not empty.
void mostraChequeDe(ChequeInterno& c, TClientDataSet& ds)
{
    c.edtID->setText(ds.FieldByName(QStringLiteral("ID")).AsString());
    c.lblConta->setText(ds.FieldByName(QStringLiteral("NUM_CONTA")).AsString());
    c.lblNumero->setText(ds.FieldByName(QStringLiteral("NUM_CHEQUE")).AsString());
    c.lblValor->setText(controles_financa::TextoValor(ds.FieldByName(QStringLiteral("VALOR")).AsMoney()));
    c.lblEmissao->setText(ds.FieldByName(QStringLiteral("EMISSAO")).AsDate().toString(QStringLiteral("dd/MM/yyyy")));
}
}  // namespace

void ChequeInterno::Localiza()
{
    const int id = ID();
    if (id == 0) { Zera(); return; }
    TClientDataSet& ds = *RelClient().cdsRelChequesEmitidos;
    // The emptiness test comes second so that it sees the result of this selection, not of an
    // earlier one.
    if (RelClient().SelectionaRelChequeInternosEmitidos(SqlFragment(QStringLiteral(" and CI.ID = ?"), {id}),
                                                        SqlFragment(QStringLiteral(" order by CI.DATA_ALT, CI.STATUS")))
        && !ds.IsEmpty()) {
        mostraChequeDe(*this, ds);
        return;
    }
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nID do cheque não encontrado."));
    Zera();
}

void ChequeInterno::Pesquisa(QWidget* owner)
{
    TfConsultaChequesInternos c(owner);
    Dialogs().ShowModal(&c);
    TClientDataSet& ds = *RelClient().cdsRelChequesEmitidos;
    // Nothing is selected again here: the row the dialog left current is the cheque taken.
    // Cancelling also clears a cheque that was attached before.
    if (c.Confirmou && ds.Active() && !ds.IsEmpty()) mostraChequeDe(*this, ds);
    else Zera();
}

}  // namespace pagar_comum
