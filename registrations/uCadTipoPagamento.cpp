/*
 * Builds the payment-type form on top of TfCadTabela and adds its own rules to the base actions.
 * The constructor prepares three list datasets (bank accounts and the two NFC-e code tables) and
 * binds the edits, check boxes and pickers to the main dataset; FormShow reads those lists again
 * at each showing. The bank-account panel depends on the collection check box, so each path that
 * can change the box or the row ends in AtualizaPainelBancoConta. Including a row fills in
 * defaults, saving demands a description, and deleting is refused while payment lines still name
 * the type.
 */
#include "registrations/uCadTipoPagamento.h"
#include "registrations/ClienteComum.h"
#include "data/uDMClient.h"
#include "data/reports/uDMRelClient.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "shell/base/DBControls.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

namespace {
// The left join keeps accounts whose ID_BANCO matches no bank; their NOMEBANCO comes back null and
// the bank label stays blank.
const QString kSqlContasTipoPagto = QStringLiteral(
    "select BC.ID, BC.NUM_CONTA, BC.AGENCIA, BC.CORRENTISTA, B.NOME as NOMEBANCO from BANCO_CONTA BC "
    "left join BANCO B on B.ID = BC.ID_BANCO order by BC.NUM_CONTA");
}

// The first list names the fields and the second pairs fields with their captions. The columns
// beginning with x are separate from the N/S columns that the check boxes edit below, such as
// xVinculado beside VINCULADO.
TfCadTipoPagamento::TfCadTipoPagamento(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadTipoPagamento"), QStringLiteral("Tipos de Pagamentos/Recebimento"),
                  DMClient ? DMClient->cdsTipoPagamento : nullptr,
                  {QStringLiteral("ID"), QStringLiteral("DESCRICAO"), QStringLiteral("COMISSAO"), QStringLiteral("xVinculado"),
                   QStringLiteral("xSomar_Caixa"), QStringLiteral("xGerar_a_Receber"), QStringLiteral("xChama_Cheque"),
                   QStringLiteral("xGera_Cobranca")},
                  {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}, {QStringLiteral("COMISSAO"), QStringLiteral("Comissão")},
                   {QStringLiteral("xVinculado"), QStringLiteral("Vinculado")}, {QStringLiteral("xSomar_Caixa"), QStringLiteral("Somar Caixa")},
                   {QStringLiteral("xGerar_a_Receber"), QStringLiteral("Gera Contas")},
                   {QStringLiteral("xChama_Cheque"), QStringLiteral("Chama Cheque")},
                   {QStringLiteral("xGera_Cobranca"), QStringLiteral("Gera Cobrança")}})
{
    bRecarregaAoFechar = true;
    sSqlLista = QStringLiteral("select * from TIPOPAGAMENTO order by ID");
    DsPrinc()->Close();
    // The datasets are registered in DMClient2 under these names. FormShow finds the two NFC-e
    // ones again by the same text, so a name changed here must be changed there too.
    cdsContas = DataSetCadastro(DMClient2, QStringLiteral("cdsBanco_Conta_TipoPagto"), kSqlContasTipoPagto);
    TClientDataSet* nfcePagto =
        DataSetCadastro(DMClient2, QStringLiteral("cdsNFCE_FORMAPAGTO"), QStringLiteral("select * from NFCE_FORMAPAGTO order by ID"));
    TClientDataSet* nfceBandeira = DataSetCadastro(DMClient2, QStringLiteral("cdsNFCE_BANDEIRACARTAO"),
                                                   QStringLiteral("select * from NFCE_BANDEIRACARTAO order by ID"));

    GroupBox1->setTitle(QStringLiteral("  Dados do Tipo de Pagamento/Recebimento : "));
    edtID = AddCampo(QStringLiteral("ID"), QStringLiteral("ID :"), true);
    // The key is shown but kept out of the focus chain, so tabbing starts at the description.
    edtID->setFocusPolicy(Qt::NoFocus);
    edtDescricao = AddCampo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição :"));
    edtDescricao->setMaxLength(30);
    Maiusculas(edtDescricao);
    AddCampo(QStringLiteral("COMISSAO"), QStringLiteral("Comissão :"));
    AddCheck(QStringLiteral("VINCULADO"), QStringLiteral("Pagamento Vinculado no ECF"));
    AddCheck(QStringLiteral("GERAR_A_RECEBER"), QStringLiteral("Pagamento que Soma Contas a Receber ou Contas a Pagar"));
    AddCheck(QStringLiteral("CHAMA_CAD_CHEQUE_EXTERNO"), QStringLiteral("Pagamento que chama o cadastro de cheque na venda"));
    AddCheck(QStringLiteral("SOMAR_CAIXA"), QStringLiteral("Pagamento que soma no Caixa (dinheiro na gaveta)"));
    AddCheck(QStringLiteral("INFORMAR_VALORES_PDV"), QStringLiteral("Informar Valores adicionais no PDV"));
    chkGerarCobranca = AddCheck(QStringLiteral("GERAR_COBRANCA"), QStringLiteral("Gerar Cobrança Bancária (Boleto)"));

    pnlBancoConta = new QGroupBox(QStringLiteral("  Conta Bancária da Cobrança : "), GroupBox1);
    pnlBancoConta->setObjectName(QStringLiteral("pnlBancoConta"));
    auto* conta = new QFormLayout(pnlBancoConta);
    cbxBancoConta = new TDBComboLookup(DsPrinc(), QStringLiteral("ID_BANCO_CONTA"), cdsContas, QStringLiteral("ID"),
                                       QStringLiteral("NUM_CONTA"), pnlBancoConta);
    lblBanco = new QLabel(pnlBancoConta);
    lblCorrentista = new QLabel(pnlBancoConta);
    lblIDConta = new QLabel(pnlBancoConta);
    conta->addRow(QStringLiteral("Nº Conta :"), cbxBancoConta);
    conta->addRow(QStringLiteral("Banco :"), lblBanco);
    conta->addRow(QStringLiteral("Correntista :"), lblCorrentista);
    conta->addRow(QStringLiteral("ID Conta :"), lblIDConta);
    GroupBox1Layout->addRow(pnlBancoConta);
    // Fills the three labels from the chosen account. Without a valid key, or while cdsContas is
    // closed, the bank and holder come out as empty text, so nothing of a previously shown account
    // remains.
    auto mostraConta = [this] {
        const QVariant id = cbxBancoConta->Chave();
        auto valor = [&](const char* campo) {
            return id.isValid() && cdsContas->Active() ? cdsContas->Lookup(QStringLiteral("ID"), {id}, QString::fromLatin1(campo)).toString()
                                                       : QString();
        };
        lblBanco->setText(valor("NOMEBANCO"));
        lblCorrentista->setText(valor("CORRENTISTA"));
        lblIDConta->setText(id.isValid() ? id.toString() : QString());
    };
    connect(cbxBancoConta, &QComboBox::currentIndexChanged, this, mostraConta);
    // The clicked signal comes only from the operator's own click, not when the box is set by
    // moving to another row. The currentChanged connection after it covers that second case.
    connect(chkGerarCobranca, &QCheckBox::clicked, this, [this] { AtualizaPainelBancoConta(); });
    connect(DsPrinc(), &TClientDataSet::currentChanged, this, [this] { AtualizaPainelBancoConta(); });

    cbxNFCePagto = AddLookup(QStringLiteral("ID_NFCE_PAGTO"), QStringLiteral("Informação Forma de Pagamento na NFC-e :"), nfcePagto,
                             QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    cbxNFCeBandeira = AddLookup(QStringLiteral("ID_NFCE_BANDEIRACARTAO"), QStringLiteral("Informação Bandeira Cartões  na NFC-e :"),
                                nfceBandeira, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    AddCampo(QStringLiteral("TARIFA_CARTAO"), QStringLiteral("Tarifa (Cartão Crédito ou Débito) :"));
}

void TfCadTipoPagamento::FormShow()
{
    // Closing before opening forces a new read, so accounts or NFC-e codes registered since the
    // last showing appear in the pickers. It runs before the base FormShow, which then works with
    // filled lists.
    for (TClientDataSet* ds : {cdsContas, DMClient2->DataSet(QStringLiteral("cdsNFCE_FORMAPAGTO")),
                               DMClient2->DataSet(QStringLiteral("cdsNFCE_BANDEIRACARTAO"))}) {
        ds->Close();
        ds->Open();
    }
    TfCadTabela::FormShow();
}

void TfCadTipoPagamento::AtualizaPainelBancoConta()
{
    // The state is taken from the box and not from the field, so the panel answers a click before
    // the value has reached the dataset.
    pnlBancoConta->setVisible(chkGerarCobranca->isChecked());
}

void TfCadTipoPagamento::pagCadastroShow()
{
    TfCadTabela::pagCadastroShow();
    // Comes after the base has shown the page, so the panel matches the row now on it.
    AtualizaPainelBancoConta();
}

void TfCadTipoPagamento::ac_incluirExecute()
{
    // The base must run first: it starts the new row that the assignments below write to.
    TfCadTabela::ac_incluirExecute();
    TClientDataSet& ds = *DsPrinc();
    // These four flags are set to N without looking at what the row holds, unlike the defaults
    // that follow.
    for (const char* f : {"SOMAR_CAIXA", "VINCULADO", "GERAR_A_RECEBER", "CHAMA_CAD_CHEQUE_EXTERNO"})
        ds.FieldByName(QString::fromLatin1(f)).SetAsString(QStringLiteral("N"));
    // What the table gives a row written without them (the NFC-e codes are required).
    const std::pair<const char*, QVariant> padroes[] = {{"GERAR_COBRANCA", QStringLiteral("N")}, {"ID_NFCE_PAGTO", 99},
                                                        {"ID_NFCE_BANDEIRACARTAO", 99},     {"MOSTRAR_PDV", QStringLiteral("S")},
                                                        {"CHAMA_CPF_PDV", QStringLiteral("N")}, {"INFORMAR_VALORES_PDV", QStringLiteral("N")},
                                                        {"TARIFA_CARTAO", 0}};
    // A default is written only where the column exists in the dataset and is still null. An
    // ID_NFCE_PAGTO that is null becomes 99, while one already holding 5 stays 5; a dataset
    // without MOSTRAR_PDV is simply passed over.
    for (const auto& [f, v] : padroes)
        if (TField* campo = ds.FindField(QString::fromLatin1(f)); campo && campo->IsNull()) campo->SetValue(v);
    AtualizaPainelBancoConta();
    edtDescricao->setFocus();
}

void TfCadTipoPagamento::ac_salvarExecute()
{
    // Must come before the check, which reads the dataset field and not the text in the edit.
    GravaPendentes();
    // A description made only of blanks counts as missing. No return follows Recusa, so the code
    // relies on it to leave the method; otherwise the save below would still run.
    if (DsPrinc()->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty())
        Recusa(QStringLiteral("Atenção... é necessário informar a Descrição."), edtDescricao);
    TfCadTabela::ac_salvarExecute();
}

void TfCadTipoPagamento::ac_imprimirExecute()
{
    ImprimeRel(QStringLiteral("TfRelTipoPagamento"), [](int id) { return RelClient().SelecionaTipoPagamentoID(id); });
}

bool TfCadTipoPagamento::ExcluiDependentes()
{
    // Types are shared by the companies: any company's lines count.
    static const std::vector<std::pair<const char*, const char*>> linhas = {
        {"CUPOMPAGAMENTO", "Cupons de Venda"},       {"ORCAMENTO_PAGAMENTO", "Orçamentos"},
        {"OSPAGAMENTO", "Ordens de Serviço"},        {"NOTAFISCALPAGAMENTO", "Notas Fiscais"},
        {"EVENTOS_VENDAS_PAGAMENTO", "Pedidos/Contratos"}, {"FORMAPAGAMENTO_TIPOPAGAMENTO", "Formas de Pagamento"}};
    // These are kept apart from the list above because the column has another name here:
    // ID_TIPO_PAGAMENTO in these tables, ID_TIPOPAGAMENTO in the others. A new table must go into
    // the list that matches its column.
    static const std::vector<std::pair<const char*, const char*>> pagamentos = {
        {"LANCAMENTO_A_RECEBER_PG", "Pagamentos de Contas a Receber"},
        {"LANCAMENTO_A_PAGAR_PG", "Pagamentos de Contas a Pagar"},
        {"CHEQUE_EXTERNO_DEV_PAGTO", "Pagamentos de Cheques Devolvidos"}};
    const int id = DsPrinc()->FieldByName(QStringLiteral("ID")).AsInteger();
    // Joins the captions found by both searches. A type used in sales receipts and in payables
    // would be reported as "Cupons de Venda, Pagamentos de Contas a Pagar."
    const QStringList tem = cliente_comum::EmUso(QStringLiteral("ID_TIPOPAGAMENTO"), id, false, linhas)
                            + cliente_comum::EmUso(QStringLiteral("ID_TIPO_PAGAMENTO"), id, false, pagamentos);
    // True lets the deletion go on; the false at the end stops it after the operator has read
    // where the type is used.
    if (tem.isEmpty()) return true;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nEste Tipo de Pagamento não pode ser excluído, está em uso em : ")
                + tem.join(QStringLiteral(", ")) + QLatin1Char('.'));
    return false;
}
