#include "lots/LoteContrato.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "data/uDMClient.h"
#include "lots/RefinanciamentoSql.h"
#include "data/lots/uDMLoteamentoClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Exceptions.h"
#include "platform/ValidateEdit.h"

std::optional<LoteDoDocumento> LeLoteDoDocumento(const QString& numDocumento)
{
    const QString d = numDocumento;
    if (d.size() < 8 || !d.at(1).isDigit()) return std::nullopt;
    LoteDoDocumento l;
    l.idEmpreendimento = d.at(1).digitValue();
    l.quadra = d.mid(4, 1).trimmed();
    l.numeroLote = d.mid(7, 3).trimmed();
    if (l.quadra.isEmpty() || l.numeroLote.isEmpty()) return std::nullopt;
    return l;
}

QString MensagemDocumentoSemLote(const QString& numDocumento)
{
    return QStringLiteral("Atenção...\nO Nº do Documento \"%1\" não identifica o Empreendimento, a Quadra e o Lote.")
        .arg(numDocumento.trimmed());
}

std::optional<LoteDoDocumento> LeLoteDoLancamento(int idLancamento, int idEmpresa, const QString& numDocumento)
{
    if (DMLoteamentoClient && idLancamento > 0) {
        try {
            const std::vector<refinanciamento_sql::Linha> v = refinanciamento_sql::Consulta(
                QStringLiteral("select first 1 V.ID_LOTE, V.ID_EMPREENDIMENTO, L.QUADRA, L.LOTE_NUM, L.TAXA_FINANCIAMENTO from "
                               "LT_LOTE_LANCAMENTO_A_RECEBER V left join LT_LOTE L on L.ID = V.ID_LOTE and L.ID_EMPRESA = "
                               "V.ID_EMPRESA and L.ID_EMPREENDIMENTO = V.ID_EMPREENDIMENTO where V.ID_LANCAMENTO_A_RECEBER = ? "
                               "and V.ID_EMPRESA = ?"),
                {idLancamento, idEmpresa});
            if (!v.empty()) {
                const refinanciamento_sql::Linha& r = v.front();
                LoteDoDocumento l;
                l.idLote = r.value(QStringLiteral("ID_LOTE")).toInt();
                l.idEmpreendimento = r.value(QStringLiteral("ID_EMPREENDIMENTO")).toInt();
                l.quadra = r.value(QStringLiteral("QUADRA")).toString().trimmed();
                l.numeroLote = r.value(QStringLiteral("LOTE_NUM")).toString().trimmed();
                l.taxa = r.value(QStringLiteral("TAXA_FINANCIAMENTO")).toDouble();
                l.doVinculo = true;
                return l;
            }
        } catch (const EKorva&) {
            // The document number is the fallback.
        }
    }
    return LeLoteDoDocumento(numDocumento);
}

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

void TfLoteContratoBase::MostraLote(bool mostra)
{
    for (QWidget* w : std::initializer_list<QWidget*>{LabelEmpreendimento, lblEmpreendimento, Label3, lblQuadra, Label4, lblLote})
        w->setVisible(mostra);
    if (!mostra) return;
    lblQuadra->setText(sQuadra);
    lblLote->setText(Lote000(sNumero_Lote));
    lblEmpreendimento->setText(QString::number(id_Empreendimento) + QStringLiteral("-") + NomeEmpreendimento(id_Empreendimento));
}

QString TfLoteContratoBase::NomeEmpreendimento(int idEmpreendimento)
{
    if (!DMLoteamentoClient || !DMClient) return QString();
    return DMLoteamentoClient
        ->PegarResultadoCampoTabela(QStringLiteral("NOME"),
                                    SqlFragment(QStringLiteral(" Select NOME From LT_EMPREENDIMENTO  Where ID = ? AND ID_EMPRESA = ? "),
                                                {idEmpreendimento, DMClient->idEmpresa_DM}))
        .trimmed();
}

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
    form_->addRow(l);
    return l;
}

std::optional<int> LeLoteDaNota(const QString& numNota)
{
    const QString lote = numNota.trimmed().mid(1, 5);
    if (lote.isEmpty()) return std::nullopt;
    for (const QChar c : lote)
        if (!c.isDigit()) return std::nullopt;
    return lote.toInt();
}

QString MensagemNotaSemLote(const QString& numNota)
{
    return QStringLiteral("Atenção...\nO Nº da Nota \"%1\" do contrato não identifica o Lote.").arg(numNota.trimmed());
}

namespace lote_contrato {

void PreencheCombo(QComboBox* c, TClientDataSet& ds, const char* campo)
{
    c->clear();
    if (!ds.Active()) return;
    for (ds.First(); !ds.Eof(); ds.Next())
        c->addItem(ds.FieldByName(QString::fromLatin1(campo)).AsString().trimmed(), ds.FieldByName(QStringLiteral("ID")).AsInteger());
    c->setCurrentIndex(-1);
}

int IdDe(const QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); }

void PreencheTiposDocumento(QComboBox* c)
{
    DMClient2->AbreRascunho(*DMClient2->sds_Con_2Camadas,
                            SqlFragment(QStringLiteral("select ID, DESCRICAO from TIPODOCUMENTO order by DESCRICAO")),
                            QStringLiteral("Tipos de Documento"));
    PreencheCombo(c, *DMClient2->sds_Con_2Camadas, "DESCRICAO");
}

}  // namespace lote_contrato
