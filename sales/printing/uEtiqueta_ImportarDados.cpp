/*
 * Asks for a document type and ID, and on import has the server module load that document's items
 * for the caller. Validation and import are separate steps: bbValidarClick just shows totals, and
 * bbImportarClick does not depend on it. The result is handed back through bConfirmar and the
 * still readable radio group, which the label window inspects after the dialog closes.
 */
#include "sales/printing/uEtiqueta_ImportarDados.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/uDMClient.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "shell/base/FormBaseHooks.h"
#include "formparts/TRadioGroup.h"

TfEtiqueta_ImportarDados::TfEtiqueta_ImportarDados(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fEtiqueta_ImportarDados"));
    setWindowTitle(QStringLiteral("Importar Dados"));
    auto* lay = new QVBoxLayout(this);
    rgTipoDocumento = new TRadioGroup(QStringLiteral("Tipo de Documento"), this);
    rgTipoDocumento->setObjectName(QStringLiteral("rgTipoDocumento"));
    // The order counts: index 0 means the entry invoice in both handlers here and in the label
    // window's import.
    rgTipoDocumento->SetItems({QStringLiteral("Nota Fiscal - Entrada"), QStringLiteral("Pedido de Compra")});
    rgTipoDocumento->SetItemIndex(0);
    lay->addWidget(rgTipoDocumento);
    auto* form = new QFormLayout;
    edtIDDocumento = new QLineEdit(this);
    edtIDDocumento->setObjectName(QStringLiteral("edtIDDocumento"));
    // The upper bound is the largest 32-bit int, so an accepted number fits toInt in IDDocumento;
    // an empty box yields 0.
    edtIDDocumento->setValidator(new QIntValidator(0, 2147483647, edtIDDocumento));
    form->addRow(QStringLiteral("Entre com o ID do Documento escolhido : "), edtIDDocumento);
    lblValidacao = new QLabel(this);
    lblValidacao->setObjectName(QStringLiteral("lblValidacao"));
    form->addRow(lblValidacao);
    lblTotalQtd = new QLabel(this);
    lblTotalQtd->setObjectName(QStringLiteral("lblTotalQtd"));
    form->addRow(QStringLiteral("Total Qtd. Documento"), lblTotalQtd);
    lblTotalValor = new QLabel(this);
    lblTotalValor->setObjectName(QStringLiteral("lblTotalValor"));
    form->addRow(QStringLiteral("Total Valor Documento"), lblTotalValor);
    lay->addLayout(form);
    auto* botoes = new QHBoxLayout;
    bbValidar = new QPushButton(QStringLiteral("Validar ID"), this);
    bbValidar->setObjectName(QStringLiteral("bbValidar"));
    bbImportar = new QPushButton(QStringLiteral("Importa para Etiquetas"), this);
    bbImportar->setObjectName(QStringLiteral("bbImportar"));
    // With the focus in the ID box, Enter therefore starts the import, not the validation.
    bbImportar->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    botoes->addWidget(bbValidar);
    botoes->addStretch();
    botoes->addWidget(bbImportar);
    botoes->addWidget(bbCancelar);
    lay->addLayout(botoes);
    connect(bbValidar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbValidarClick(); }); });
    connect(bbImportar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbImportarClick(); }); });
    connect(bbCancelar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbCancelarClick(); }); });
}

int TfEtiqueta_ImportarDados::IDDocumento() const { return edtIDDocumento->text().trimmed().toInt(); }

void TfEtiqueta_ImportarDados::bbValidarClick()
{
    // Cleared first so that the totals of an earlier ID do not stay beside a failed validation.
    lblTotalQtd->clear();
    lblTotalValor->clear();
    if (rgTipoDocumento->ItemIndex() != 0) {
        lblValidacao->setText(QStringLiteral("--- Importação em Desenvolvimento."));
        return;
    }
    Money qtd, total;
    if (DMClient->TotalItensNotaFiscal_Qtd_ValorProdutos(IDDocumento(), qtd, total)) {
        lblValidacao->setText(QStringLiteral("ID do Documento OK - Validado!!!"));
        lblTotalQtd->setText(FormatCurr(QStringLiteral("0.0"), qtd));
        lblTotalValor->setText(FormatCurr(QStringLiteral("0.00"), total));
    } else {
        lblValidacao->setText(QStringLiteral("Não foi possível validar o documento."));
    }
}

void TfEtiqueta_ImportarDados::bbImportarClick()
{
    // With a purchase order selected the window still closes as confirmed, so a caller has to
    // check the type besides bConfirmar.
    if (rgTipoDocumento->ItemIndex() == 0) DMClient->SelecionaNotaFiscalItemID_Nota_SDS(IDDocumento());
    else ShowMessage(QStringLiteral("--- Importação em Desenvolvimento."));
    bConfirmar = true;
    accept();
}

void TfEtiqueta_ImportarDados::bbCancelarClick()
{
    // Closing the dialog with Esc bypasses this handler but has the same outcome, since bConfirmar
    // starts as false.
    bConfirmar = false;
    reject();
}
