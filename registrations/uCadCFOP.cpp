/*
 * Keeps the CFOP table through the generic table form, with the code itself as the typed key.
 * Showing the form reloads the whole list; inserting fills defaults that saving later settles. A
 * duplicate code is looked up twice by the same test: on Enter in the code, which only warns, and
 * on saving, which refuses. Saving first derives and completes fields, then checks the required
 * ones, and only then hands the row to the base.
 */
#include "registrations/uCadCFOP.h"
#include "data/uDMClient.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/DBControls.h"

#include <QGroupBox>
#include <QKeyEvent>

namespace {
// Shared by the warning on Enter and the refusal on saving, so both say the same.
const QString kCFOPJaExiste = QStringLiteral("Atenção...\nCFOP já existe para o cadastro !!!");
}

TfCadCFOP::TfCadCFOP(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadCFOP"), QStringLiteral("CFOP"), DMClient ? DMClient->cdsCFOP : nullptr,
                  {QStringLiteral("ID"), QStringLiteral("DESCRICAO"), QStringLiteral("xOperacao"), QStringLiteral("xTipo_Transacao")},
                  {{QStringLiteral("ID"), QStringLiteral("CFOP")}, {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                   {QStringLiteral("DESCRICAOLONGA"), QStringLiteral("Descrição Longa")},
                   {QStringLiteral("xOperacao"), QStringLiteral("Operação")},
                   {QStringLiteral("xTipo_Transacao"), QStringLiteral("Tipo Transação")}})
{
    GroupBox1->setTitle(QStringLiteral("  Dados da CFOP : "));
    edtID = AddCampo(QStringLiteral("ID"), QStringLiteral("CFOP :"));
    edtID->setMaxLength(7);
    // Routes the key presses of this edit through eventFilter, which is how Enter reaches
    // edtIDKeyEnter.
    edtID->installEventFilter(this);
    edtDescricao = AddCampo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição :"));
    edtDescricao->setMaxLength(220);
    edtDescricaoLonga = AddCampo(QStringLiteral("DESCRICAOLONGA"), QStringLiteral("Descrição Longa :"));
    edtDescricaoLonga->setMaxLength(70);
    cbxTipo = AddValores(QStringLiteral("TIPO"), QStringLiteral("Tipo :"),
                         {{QStringLiteral("C"), QStringLiteral("C - Crédito ( Entrada )")},
                          {QStringLiteral("D"), QStringLiteral("D - Débito ( Saida )")}});
    cbxOperacao = AddValores(QStringLiteral("OPERACAO"), QStringLiteral("Operação :"),
                             {{QStringLiteral("E"), QStringLiteral("( Entrada )")},
                              {QStringLiteral("S"), QStringLiteral("( Saida     )")},
                              {QStringLiteral("D"), QStringLiteral("( Devolução )")}});
    cbxTipoTransacao = AddValores(QStringLiteral("TIPO_TRANSACAO"), QStringLiteral("Tipo Transação :"),
                                  {{QStringLiteral("INTER"), QStringLiteral("Interna")},
                                   {QStringLiteral("INEST"), QStringLiteral("Interestadual")},
                                   {QStringLiteral("IMPOR"), QStringLiteral("Importação")}});
    chkMovEstoque = AddCheck(QStringLiteral("MOV_ESTOQUE"), QStringLiteral("Movimentar Estoque"));
    AddCampo(QStringLiteral("PERC_RA"), QStringLiteral("Percentual de Regime de Apuração :"));
    AddCampo(QStringLiteral("PERC_SERVICO"), QStringLiteral("Percentual de Serviço :"));
    chkIncidePisCofins = AddCheck(QStringLiteral("INCIDE_PIS_CONFIS"), QStringLiteral("Incide Pis e Cofins"));
    chkCreditoAtivoImob = AddCheck(QStringLiteral("CFOP_CREDITO_ATIVO_IMOB"), QStringLiteral("Gera Crédito ICMS de Ativo Imob."));
    mmoExplicacao = AddMemo(QStringLiteral("EXPLICACAO"), QStringLiteral("Explicação para a CFOP :"));
}

void TfCadCFOP::RecarregaLista()
{
    // The filter goes off before the reload, so a search made earlier does not narrow the new
    // list; the labels are applied again once the rows are in.
    DsPrinc()->SetFiltered(false);
    DMClient->SelecionaListaCFOP();
    AplicaRotulos();
}

void TfCadCFOP::FormShow()
{
    RecarregaLista();
    TfCadTabela::FormShow();
}

void TfCadCFOP::ac_incluirExecute()
{
    // The base must put the dataset in insertion first, since the defaults below are written into
    // the new row. C and E agree with the rule that saving applies to TIPO.
    TfCadTabela::ac_incluirExecute();
    TClientDataSet& ds = *DsPrinc();
    ds.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("C"));
    ds.FieldByName(QStringLiteral("OPERACAO")).SetAsString(QStringLiteral("E"));
    ds.FieldByName(QStringLiteral("MOV_ESTOQUE")).SetAsString(QStringLiteral("S"));
    ds.FieldByName(QStringLiteral("TIPO_TRANSACAO")).SetAsString(QStringLiteral("INTER"));
    edtID->setFocus();
}

bool TfCadCFOP::CodigoJaExiste()
{
    // Reads the field and not the edit, so text still being typed must be posted to the field
    // before the call. A blank code counts as not registered and skips the query; saving refuses
    // it with its own message.
    const QString codigo = DsPrinc()->FieldByName(QStringLiteral("ID")).AsString().trimmed();
    return !codigo.isEmpty() && DMClient->VerificarCFOPExite(codigo);
}

void TfCadCFOP::edtIDKeyEnter()
{
    // On a row already stored the code would find itself, so the test is made only while
    // inserting.
    if (DsPrinc()->State() != TDataSetState::dsInsert) return;
    // Enter arrives while the typed text may still be only in the edit; this moves it into the
    // field that CodigoJaExiste reads.
    edtID->UpdateRecord();
    if (CodigoJaExiste()) {
        BringApplicationToFront();
        ShowMessage(kCFOPJaExiste);
    }
}

bool TfCadCFOP::eventFilter(QObject* o, QEvent* e)
{
    if (o == edtID && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Covers the main Enter key and the keypad one. The event still goes on to the base below,
        // so the warning does not swallow the key.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) RunHandler([this] { edtIDKeyEnter(); });
    }
    return TfCadTabela::eventFilter(o, e);
}

void TfCadCFOP::ac_salvarExecute()
{
    // Everything below reads the fields, so pending input has to be in them first.
    GravaPendentes();
    TClientDataSet& ds = *DsPrinc();
    // Recusa has no return after it, here or below: the method relies on it to abandon the save.
    if (ds.State() == TDataSetState::dsInsert && CodigoJaExiste()) Recusa(kCFOPJaExiste, edtID);
    if (EmEdicaoDataSet(&ds)) {
        // TIPO follows OPERACAO whatever the combo holds: E gives C, while S, D or blank give D.
        ds.FieldByName(QStringLiteral("TIPO"))
            .SetAsString(ds.FieldByName(QStringLiteral("OPERACAO")).AsString().trimmed() == QLatin1String("E") ? QStringLiteral("C")
                                                                                                             : QStringLiteral("D"));
        // A blank long description takes the start of DESCRICAO, cut to the 70 characters its edit
        // accepts: 120 characters typed there give the first 70. This must precede the required
        // checks, which would otherwise refuse the blank.
        if (ds.FieldByName(QStringLiteral("DESCRICAOLONGA")).AsString().trimmed().isEmpty())
            ds.FieldByName(QStringLiteral("DESCRICAOLONGA")).SetAsString(ds.FieldByName(QStringLiteral("DESCRICAO")).AsString().left(70));
        // Written from the check box, so the column gets S or N even when the operator never
        // touched it.
        ds.FieldByName(QStringLiteral("INCIDE_PIS_CONFIS"))
            .SetAsString(chkIncidePisCofins->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
        ds.FieldByName(QStringLiteral("DATA_ALT")).SetValue(Clock::Now());
    }
    // These checks stand outside the edit block and so apply in any dataset state. With both
    // descriptions blank, the short one is reported first, as there was nothing to copy from it.
    if (ds.FieldByName(QStringLiteral("ID")).AsString().trimmed().isEmpty())
        Recusa(QStringLiteral("Atenção...\nÉ necessário informar a CFOP !"), edtID);
    if (ds.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty())
        Recusa(QStringLiteral("Atenção...\nÉ necessário informar a Descrição Curda da CFOP !"), edtDescricao);
    if (ds.FieldByName(QStringLiteral("DESCRICAOLONGA")).AsString().trimmed().isEmpty())
        Recusa(QStringLiteral("Atenção...\nÉ necessário informar a Descrição Longa da CFOP !"), edtDescricaoLonga);
    TfCadTabela::ac_salvarExecute();
}

void TfCadCFOP::ac_imprimirExecute()
{
    // The key here is text, so the inner lambda ignores the integer it is given and selects by the
    // code, copied beforehand from the current row. If the report cannot be created, nothing is
    // printed.
    ImprimeCadastro([this](bool ficha) {
        auto rel = Relatorios::Cria<TfRelCadastro>(QStringLiteral("TfRelCFOP"), this);
        if (!rel) return;
        const QString codigo = DsPrinc()->FieldByName(QStringLiteral("ID")).AsString();
        ImprimeRelCadastro(*rel, ficha, [codigo](int) { return RelClient().SelecionaCFOPID(codigo); });
    });
}
