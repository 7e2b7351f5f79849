/*
 * Builds the part shared by lot contract forms: a client row and a row of six labels that identify
 * the lot. The helpers numero and rotulo append further rows to form_ in the order they are
 * called, and MostraLote fills or hides the lot row. The free functions load combos that carry the
 * row's ID as item data, which IdDe reads back.
 */
#include "lots/LoteContrato.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "data/uDMClient.h"
#include "data/lots/uDMLoteamentoClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Exceptions.h"
#include "platform/ValidateEdit.h"

TfLoteContratoBase::TfLoteContratoBase(QWidget* parent, const QString& nome, const QString& caption)
    : TfFormBaseLancamentos(parent)
{
    setObjectName(nome);
    setWindowTitle(caption);
    form_ = new QFormLayout(PainelCampos);
    lblCliente = new QLabel(PainelCampos);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    form_->addRow(QStringLiteral("Cliente:"), lblCliente);
    auto* linha = new QWidget(PainelCampos);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    LabelEmpreendimento = new QLabel(QStringLiteral("Empreendimento:"), linha);
    lblEmpreendimento = new QLabel(linha);
    lblEmpreendimento->setObjectName(QStringLiteral("lblEmpreendimento"));
    Label3 = new QLabel(QStringLiteral("Quadra :"), linha);
    Label3->setObjectName(QStringLiteral("Label3"));
    lblQuadra = new QLabel(linha);
    lblQuadra->setObjectName(QStringLiteral("lblQuadra"));
    Label4 = new QLabel(QStringLiteral("Lote:"), linha);
    Label4->setObjectName(QStringLiteral("Label4"));
    lblLote = new QLabel(linha);
    lblLote->setObjectName(QStringLiteral("lblLote"));
    for (QWidget* w : std::initializer_list<QWidget*>{LabelEmpreendimento, lblEmpreendimento, Label3, lblQuadra, Label4, lblLote})
        h->addWidget(w);
    h->addStretch();
    form_->addRow(linha);
    resize(560, 520);
}

// sQuadra, sNumero_Lote and id_Empreendimento must be set before a call with true, since the texts
// are copied into the labels here. Hiding leaves the old texts in place.
void TfLoteContratoBase::MostraLote(bool mostra)
{
    for (QWidget* w : std::initializer_list<QWidget*>{LabelEmpreendimento, lblEmpreendimento, Label3, lblQuadra, Label4, lblLote})
        w->setVisible(mostra);
    if (!mostra) return;
    lblQuadra->setText(sQuadra);
    lblLote->setText(Lote000(sNumero_Lote));
    // Id 12 shows as "12-" followed by the name, or as "12-" alone when the name comes back empty.
    lblEmpreendimento->setText(QString::number(id_Empreendimento) + QStringLiteral("-") + NomeEmpreendimento(id_Empreendimento));
}

// The name is looked up within the current company, and is empty when either data module is
// absent. The bound values follow the order of the question marks: the id, then the company.
QString TfLoteContratoBase::NomeEmpreendimento(int idEmpreendimento)
{
    if (!DMLoteamentoClient || !DMClient) return QString();
    return DMLoteamentoClient
        ->PegarResultadoCampoTabela(QStringLiteral("NOME"),
                                    SqlFragment(QStringLiteral(" Select NOME From LT_EMPREENDIMENTO  Where ID = ? AND ID_EMPRESA = ? "),
                                                {idEmpreendimento, DMClient->idEmpresa_DM}))
        .trimmed();
}

// Pads a whole number to three digits: "7" gives "007" and "1234" stays as it is. Text that is not
// a number, such as "12A", comes back trimmed, and an empty text stays empty.
QString TfLoteContratoBase::Lote000(const QString& numero)
{
    bool ok = false;
    const int n = numero.trimmed().toInt(&ok);
    return ok ? QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) : numero.trimmed();
}

TValidateEdit* TfLoteContratoBase::numero(const char* nome, const QString& rotulo, int decimais, bool editavel)
{
    auto* e = new TValidateEdit(PainelCampos, decimais);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(!editavel);
    form_->addRow(rotulo, e);
    return e;
}

QLabel* TfLoteContratoBase::rotulo(const char* nome)
{
    auto* l = new QLabel(PainelCampos);
    l->setObjectName(QString::fromLatin1(nome));
    l->setWordWrap(true);
    // Added without a caption, the label spans both columns of the form, which gives the wrapped
    // text the full width.
    form_->addRow(l);
    return l;
}

namespace lote_contrato {

// Clears first, so a closed dataset leaves an empty combo and not the old entries. The walk leaves
// the dataset past its last row.
void PreencheCombo(QComboBox* c, TClientDataSet& ds, const char* campo)
{
    c->clear();
    if (!ds.Active()) return;
    for (ds.First(); !ds.Eof(); ds.Next())
        c->addItem(ds.FieldByName(QString::fromLatin1(campo)).AsString().trimmed(), ds.FieldByName(QStringLiteral("ID")).AsInteger());
    // Qt selects the first item added to an empty combo; this undoes it, so that IdDe gives 0
    // until a choice is made.
    c->setCurrentIndex(-1);
}

int IdDe(const QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); }

// Borrows the dataset sds_Con_2Camadas for the query, replacing what it held. The rows are copied
// into the combo, which does not need the dataset afterwards. DMClient2 must exist.
void PreencheTiposDocumento(QComboBox* c)
{
    DMClient2->AbreRascunho(*DMClient2->sds_Con_2Camadas,
                            SqlFragment(QStringLiteral("select ID, DESCRICAO from TIPODOCUMENTO order by DESCRICAO")),
                            QStringLiteral("Tipos de Documento"));
    PreencheCombo(c, *DMClient2->sds_Con_2Camadas, "DESCRICAO");
}

}  // namespace lote_contrato
