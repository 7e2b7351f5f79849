#include "lots/LoteContrato.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "shell/FormFactory.h"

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

TfLoteContratoBase::TfLoteContratoBase(QWidget* parent, const QString& nome, const QString& caption)
    : TfFormBaseLancamentos(parent), caption_(caption)
{
    setObjectName(nome);
    setWindowTitle(caption);
    auto* f = new QFormLayout(PainelCampos);
    lblCliente = new QLabel(PainelCampos);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    f->addRow(lblCliente);
    EditTaxaDeJuros = campo("EditTaxaDeJuros", QStringLiteral("Taxa de Juros (%)"));
    resize(480, 300);
}

QLineEdit* TfLoteContratoBase::campo(const char* nome, const QString& rotulo)
{
    auto* e = new QLineEdit(PainelCampos);
    e->setObjectName(QString::fromLatin1(nome));
    e->setAlignment(Qt::AlignRight);
    if (auto* f = qobject_cast<QFormLayout*>(PainelCampos->layout())) f->addRow(rotulo, e);
    return e;
}

QLabel* TfLoteContratoBase::rotulo(const char* nome)
{
    auto* l = new QLabel(PainelCampos);
    l->setObjectName(QString::fromLatin1(nome));
    if (auto* f = qobject_cast<QFormLayout*>(PainelCampos->layout())) f->addRow(l);
    return l;
}

void TfLoteContratoBase::bbGravarClick()
{
    BringApplicationToFront();
    ShowMessage(FormFactory::MensagemIndisponivel(caption_));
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
