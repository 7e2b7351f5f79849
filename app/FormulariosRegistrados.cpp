// The forms of every module, registered in the form factory under their class names
// (the names the action table gives). A module that brings a form adds its line here.
#include "shell/FormFactory.h"
#include "events/RegistroEventos.h"
#include "finance/RegistroFinanceiro.h"
#include "lots/RegistroLotes.h"
#include "registrations/RegistroCadastros.h"
#include "reports/RegistroRelatorios.h"
#include "sales/RegistroVendas.h"
#include "registrations/uCadUnidadeMedida.h"
#include "finance/uCadPlano_Conta.h"
#include "finance/uCaixa.h"
#include "finance/uLancamentosAReceber.h"
#include "finance/uCadBancoContas.h"
#include "finance/uCadTalaoCheque.h"
#include "finance/uCadCheque_Externo.h"
#include "finance/uControleChequeExterno.h"
#include "finance/uControleTituloBancarios.h"
#include "finance/uLancamentosAReceber_Antecipacao.h"
#include "finance/uLancamentosAPagar.h"
#include "finance/uLancamentosAPagar_BaixaEmLote.h"
#include "finance/uLancamentosAReceber_BaixaEmLote.h"
#include "registrations/uCadClienteTipo.h"
#include "registrations/uCadFornecedorTipo.h"
#include "registrations/uCadTransportadora.h"
#include "registrations/uCadTipoPagamento.h"
#include "registrations/uCadaFormaPagamento.h"
#include "registrations/uCadCFOP.h"
#include "registrations/uCadICMS.h"
#include "registrations/uCadECF.h"
#include "registrations/uCadMunicipio.h"
#include "registrations/uCadTipoDocumento.h"
#include "registrations/uCadBanco.h"
#include "registrations/uCadClienteDizimista.h"
#include "registrations/uCadEmpresa.h"
#include "formparts/uConsultaCliente.h"
#include "messaging/uIntegraWeb_Korva_Municipios.h"
#include "registrations/uCadFornecedor.h"
#include "registrations/uCadProdutoSetor.h"
#include "registrations/uCadProduto_Marca.h"
#include "registrations/uCadProduto_NCM_SH.h"
#include "registrations/uCadProduto_buffet.h"
#include "formparts/uConsultaProduto.h"
#include "registrations/uCadVendedor.h"
#include "registrations/uCadVendedor_Regiao.h"
#include "messaging/uCad_CRM_Canal_Contato.h"
#include "messaging/uCad_CRM_Grau_Parentesco.h"
#include "messaging/uCad_CRM_Grau_Escolar.h"
#include "messaging/uCad_CRM_Formacao.h"
#include "messaging/uCad_CRM_Ocupacao.h"
#include "messaging/uCad_CRM_Ramo_Atividade.h"
#include "messaging/uCad_CRM_Ramo_Atuacao.h"
#include "messaging/uCad_CRM_Rede_Social.h"
#include "messaging/uConfigEmail.h"
#include "messaging/uEmailMassa.h"
#include "messaging/uSMSMassa.h"
#include "messaging/uCadEmpresas_SMS.h"
#include "messaging/uIntegraWeb_Korva_Municipios.h"
#include "fiscal/uProgresso_NFe_NFCe.h"
#include "fiscal/IntegradorFiscalProprio.h"
#include "fiscal/RegistroAcoesFiscaisCupom.h"
#include "fiscal/uProgresso_NFe_NFCe_Vinco.h"
#include "fiscal/uImportaXMLNfe.h"
#include "fiscal/uVisualizaItensNota.h"
#include "sales/stock/uAjustaEstoque.h"
#include "sales/stock/uBalanco.h"
#include "sales/printing/uCabecalhoImpressoraTermica.h"
#include "sales/printing/uConfigMP20.h"
#include "sales/printing/uConfigurarImpDR700.h"
#include "sales/printing/uGerarEtiquetaLaserComCodigo.h"
#include "sales/consignment/uConsignadoVendedor.h"
#include "sales/uNFCupom.h"
#include "sales/uCadOrdemServico.h"
#include "fiscal/uNotaFiscal.h"
#include "fiscal/uCadSequencialNFe.h"
#include "fiscal/uGerarTXTVariasNotas.h"
#include "sales/uOrcamento.h"
#include "shell/FormsSeguranca.h"
#include "shell/uCalendario.h"
#include "shell/uConfiguracoesGerais.h"
#include "shell/uConfiguracoesLocais.h"
#include "shell/uLog.h"
#include "shell/uSobreSistema.h"
#include "shell/uUpdate.h"
#include "reports/uParamRelCheque_Externo.h"
#include "reports/uParamRelCobranca.h"
#include "reports/uParamRelCaixaTesouraria.h"
#include "reports/uParamRelLancamentosAPagar.h"
#include "reports/uParamRelCupomVenda.h"
#include "reports/uParamRelAcompanhamentoCliente.h"
#include "reports/uParamRelAcompanhamentoFornecedor.h"
#include "reports/uParamRelSms.h"
#include "reports/uParamRelAniversariantes.h"
#include "reports/uParamRelLancamentosAReceber.h"
#include "reports/uParamRelAnaliticoCreditoDebito_Buffet.h"
#include "reports/uParamRelPlanoContasAdmin.h"
#include "reports/uParamRelComissoes.h"
#include "reports/uParamRelOrcamentoVenda.h"
#include "reports/uParamRelComprasAdm.h"
#include "reports/uParamRelNotasEntrada.h"
#include "reports/uParamRelSugestaoCompra.h"
#include "reports/uParamRelVendasAdm.h"
#include "reports/uParamRel_Pedido_Venda_Buffet.h"
#include "reports/uParamRel_Pedido_Venda_Buffet_Comissao.h"
// The client listings and client analysis.
#include "reports/uParamRelClientes.h"
#include "reports/uParamRelProdutos.h"

// Fills the form factory with pairs of a class name and a captureless lambda that builds that
// class with the owner it is handed. The direct entries create no form here: a constructor runs
// when its lambda is called. main calls this after the data modules are built and before
// TfPrincipal is constructed, so the names are in place when the main window starts up and the
// data module globals are already set for a form built later. The calls between the entries let
// other modules add their own registrations.
void RegistraFormularios()
{
    // The key is plain text that the compiler does not compare with the class in the lambda. When
    // a class is renamed, the literal has to be changed by hand as well, or a request under the
    // new name finds no entry from this line.
    FormFactory::RegisterForm(QStringLiteral("TfCadUnidadeMedida"), [](QWidget* o) { return new TfCadUnidadeMedida(o); });
    // The parameter o is the owner chosen by whoever opens the form. Each lambda passes it
    // straight to the constructor and captures nothing, so an entry depends on no local of this
    // function and stays usable after it returns.
    FormFactory::RegisterForm(QStringLiteral("TfCadClienteTipo"), [](QWidget* o) { return new TfCadClienteTipo(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadFornecedorTipo"), [](QWidget* o) { return new TfCadFornecedorTipo(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadTransportadora"), [](QWidget* o) { return new TfCadTransportadora(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadTipoPagamento"), [](QWidget* o) { return new TfCadTipoPagamento(o); });
    // The key follows the class name, not the header name: the include for this form is
    // uCadaFormaPagamento.h, with one more letter than the class has.
    FormFactory::RegisterForm(QStringLiteral("TfCadFormaPagamento"), [](QWidget* o) { return new TfCadFormaPagamento(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadCFOP"), [](QWidget* o) { return new TfCadCFOP(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadICMS"), [](QWidget* o) { return new TfCadICMS(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadECF"), [](QWidget* o) { return new TfCadECF(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadMunicipio"), [](QWidget* o) { return new TfCadMunicipio(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadTipoDocumento"), [](QWidget* o) { return new TfCadTipoDocumento(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadBanco"), [](QWidget* o) { return new TfCadBanco(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadProdutoSetor"), [](QWidget* o) { return new TfCadProdutoSetor(o); });
    // Underscores and letter case are copied from the class name, as in _Marca, _NCM_SH and the
    // lower-case _buffet. A key written in a tidier form would be a different string from the one
    // the class name gives.
    FormFactory::RegisterForm(QStringLiteral("TfCadProduto_Marca"), [](QWidget* o) { return new TfCadProduto_Marca(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadProduto_NCM_SH"), [](QWidget* o) { return new TfCadProduto_NCM_SH(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadProduto_buffet"), [](QWidget* o) { return new TfCadProduto_buffet(o); });
    // A lookup form from formparts goes through the same factory as the registration forms, so it
    // can be opened by name too.
    FormFactory::RegisterForm(QStringLiteral("TfConsultaProduto"), [](QWidget* o) { return new TfConsultaProduto(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCalendario"), [](QWidget* o) { return new TfCalendario(o); });
    FormFactory::RegisterForm(QStringLiteral("TfLog"), [](QWidget* o) { return new TfLog(o); });
    // This entry only makes the receipt form available by name. Its link with the fiscal
    // integrator is a separate step further down, TfNFCupom::RegistrarNoIntegradorFiscal, and
    // neither call stands in for the other.
    FormFactory::RegisterForm(QStringLiteral("TfNFCupom"), [](QWidget* o) { return new TfNFCupom(o); });
    // As with the receipt form, the invoice form is registered twice over for different ends: here
    // under its class name, and near the end of this function with the fiscal integrator.
    FormFactory::RegisterForm(QStringLiteral("TfNotaFiscal"), [](QWidget* o) { return new TfNotaFiscal(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadSequencialNFe"), [](QWidget* o) { return new TfCadSequencialNFe(o); });
    // The export of several receipts as one NF-e in the TXT layout, opened by the receipt form.
    FormFactory::RegisterForm(QStringLiteral("TfrmGerarTXTVariasNotas"), [](QWidget* o) { return new TfrmGerarTXTVariasNotas(o); });
    FormFactory::RegisterForm(QStringLiteral("TfOrcamento"), [](QWidget* o) { return new TfOrcamento(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadOrdemServico"), [](QWidget* o) { return new TfCadOrdemServico(o); });
    // The class prefix is not uniform: some forms start with Tfrm, like this one, and others with
    // Tf. A key therefore has to be copied whole from the class and cannot be put together from a
    // fixed prefix and a form name.
    FormFactory::RegisterForm(QStringLiteral("TfrmUpdate"), [](QWidget* o) { return new TfrmUpdate(o); });
    FormFactory::RegisterForm(QStringLiteral("TfSobreSistema"), [](QWidget* o) { return new TfSobreSistema(o); });
    FormFactory::RegisterForm(QStringLiteral("TfConfiguracoesGerais"), [](QWidget* o) { return new TfConfiguracoesGerais(o); });
    FormFactory::RegisterForm(QStringLiteral("TfConfiguracoesLocais"), [](QWidget* o) { return new TfConfiguracoesLocais(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCaixa"), [](QWidget* o) { return new TfCaixa(o); });
    FormFactory::RegisterForm(QStringLiteral("TfBalanco"), [](QWidget* o) { return new TfBalanco(o); });
    FormFactory::RegisterForm(QStringLiteral("TfAjustaEstoque"), [](QWidget* o) { return new TfAjustaEstoque(o); });
    FormFactory::RegisterForm(QStringLiteral("TfConsignadoVendedor"), [](QWidget* o) { return new TfConsignadoVendedor(o); });
    FormFactory::RegisterForm(QStringLiteral("TfLancamentosAPagar"), [](QWidget* o) { return new TfLancamentosAPagar(o); });
    // A lambda's return type comes from its new expression, here a pointer to the concrete class.
    // The factory takes all these different lambdas through one RegisterForm, so a new form needs
    // a constructor that accepts a QWidget* and nothing else that is mandatory.
    FormFactory::RegisterForm(QStringLiteral("TfCadPlano_Conta"), [](QWidget* o) { return new TfCadPlano_Conta(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadBancoContas"), [](QWidget* o) { return new TfCadBancoContas(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadTalaoCheque"), [](QWidget* o) { return new TfCadTalaoCheque(o); });
    // This name is also the beginning of two longer keys below, the ones ending in _BaixaEmLote
    // and _Antecipacao. The three are separate forms with separate entries, so a search and
    // replace on the short name changes the longer ones as well.
    FormFactory::RegisterForm(QStringLiteral("TfLancamentosAReceber"), [](QWidget* o) { return new TfLancamentosAReceber(o); });
    // TfCadEmpresa and TfCadEmpresas_SMS, registered much further down, are different classes
    // whose names differ by a plural and a suffix. Using one key with the other class would still
    // compile, because both lambdas have the same shape.
    FormFactory::RegisterForm(QStringLiteral("TfCadEmpresa"), [](QWidget* o) { return new TfCadEmpresa(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadClienteDizimista"), [](QWidget* o) { return new TfCadClienteDizimista(o); });
    // The general client form opens from "&Clientes" of the client lookup; its municipality
    // button opens the web look-up of the follow-up module by name.
    TfConsultaCliente::AbreCadastroClientes() = [](QWidget* o) { AbreCadastroClientes(o); };
    FormFactory::RegisterForm(QStringLiteral("TfIntegraWeb_Korva_Municipios"),
                              [](QWidget* o) { return new TfIntegraWeb_Korva_Municipios(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadFornecedor"), [](QWidget* o) { return new TfCadFornecedor(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadCheque_Externo"), [](QWidget* o) { return new TfCadCheque_Externo(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadVendedor"), [](QWidget* o) { return new TfCadVendedor(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadVendedor_Regiao"), [](QWidget* o) { return new TfCadVendedor_Regiao(o); });
    // The batch settlements, opened by the "Baixar Contas em Lote" buttons of the two list forms.
    FormFactory::RegisterForm(QStringLiteral("TfLancamentosAReceber_BaixaEmLote"),
                              [](QWidget* o) { return new TfLancamentosAReceber_BaixaEmLote(o); });
    // The payable counterpart of the entry above. The two names differ only in APagar and
    // AReceber, so key and constructor must be checked together when one of the pair is copied
    // from the other.
    FormFactory::RegisterForm(QStringLiteral("TfLancamentosAPagar_BaixaEmLote"),
                              [](QWidget* o) { return new TfLancamentosAPagar_BaixaEmLote(o); });
    FormFactory::RegisterForm(QStringLiteral("TfControleChequeExterno"), [](QWidget* o) { return new TfControleChequeExterno(o); });
    FormFactory::RegisterForm(QStringLiteral("TfControleTituloBancarios"), [](QWidget* o) { return new TfControleTituloBancarios(o); });
    // The advance form has its own entry beside the receivables list and the batch settlement, so
    // it can be opened directly by name without going through either of them.
    FormFactory::RegisterForm(QStringLiteral("TfLancamentosAReceber_Antecipacao"),
                              [](QWidget* o) { return new TfLancamentosAReceber_Antecipacao(o); });
    // This and the Registra calls that follow hand over to functions defined elsewhere. A form
    // name that is not among the direct entries of this function may have been registered by one
    // of them, so look there before adding a line, to avoid giving the same name two entries.
    RegistraFormsSeguranca();
    // The money dialogs the client, supplier, sale, invoice and buffet forms open by name.
    RegistraFormulariosFinanceiro();
    // The lot-contract windows the client forms open (the lot transfer among them).
    RegistraFormulariosLotes();
    // The buffet client form and the client analysis, which the sale and buffet forms open by name,
    // and the client's receivables and cheques panels of the buffet order's money tabs.
    RegistraFormulariosCadastros();
    // The entry note's payment step, which the invoice's closing opens by name.
    RegistraFormulariosVendas();
    // Report registration is split: this call covers what the reports module registers itself,
    // while the parameter forms included at the top of this file are still entered one by one
    // below.
    RegistraRelatorios();
    // The eight TfCad_CRM_ forms are separate classes with an entry each. Their headers are in the
    // messaging folder, unlike the other TfCad forms, which come mostly from registrations and
    // finance.
    FormFactory::RegisterForm(QStringLiteral("TfCad_CRM_Canal_Contato"), [](QWidget* o) { return new TfCad_CRM_Canal_Contato(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCad_CRM_Grau_Parentesco"), [](QWidget* o) { return new TfCad_CRM_Grau_Parentesco(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCad_CRM_Grau_Escolar"), [](QWidget* o) { return new TfCad_CRM_Grau_Escolar(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCad_CRM_Formacao"), [](QWidget* o) { return new TfCad_CRM_Formacao(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCad_CRM_Ocupacao"), [](QWidget* o) { return new TfCad_CRM_Ocupacao(o); });
    // Ramo_Atividade and Ramo_Atuacao are two forms with nearly the same name. Exchanging their
    // constructors would compile without a warning and show up only as the wrong window opening.
    FormFactory::RegisterForm(QStringLiteral("TfCad_CRM_Ramo_Atividade"), [](QWidget* o) { return new TfCad_CRM_Ramo_Atividade(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCad_CRM_Ramo_Atuacao"), [](QWidget* o) { return new TfCad_CRM_Ramo_Atuacao(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCad_CRM_Rede_Social"), [](QWidget* o) { return new TfCad_CRM_Rede_Social(o); });
    // The three forms from here on come from the messaging module as well, but carry no CRM part
    // in their names. They need nothing beyond their class name and an owner, like the entries
    // before them.
    FormFactory::RegisterForm(QStringLiteral("TfConfigEmail"), [](QWidget* o) { return new TfConfigEmail(o); });
    FormFactory::RegisterForm(QStringLiteral("TfEmailMassa"), [](QWidget* o) { return new TfEmailMassa(o); });
    FormFactory::RegisterForm(QStringLiteral("TfSMSMassa"), [](QWidget* o) { return new TfSMSMassa(o); });
    // The report parameter forms.
    FormFactory::RegisterForm(QStringLiteral("TfParamRelLancamentosAReceber"), [](QWidget* o) { return new TfParamRelLancamentosAReceber(o); });
    FormFactory::RegisterForm(QStringLiteral("TfParamRelCupomVenda"), [](QWidget* o) { return new TfParamRelCupomVenda(o); });
    FormFactory::RegisterForm(QStringLiteral("TfParamRelLancamentosAPagar"), [](QWidget* o) { return new TfParamRelLancamentosAPagar(o); });
    FormFactory::RegisterForm(QStringLiteral("TfParamRelCheque_Externo"), [](QWidget* o) { return new TfParamRelCheque_Externo(o); });
    FormFactory::RegisterForm(QStringLiteral("TfParamRelCobranca"), [](QWidget* o) { return new TfParamRelCobranca(o); });
    FormFactory::RegisterForm(QStringLiteral("TfParamRelCaixaTesouraria"), [](QWidget* o) { return new TfParamRelCaixaTesouraria(o); });
    FormFactory::RegisterForm(QStringLiteral("TfParamRelAcompanhamentoCliente"), [](QWidget* o) { return new TfParamRelAcompanhamentoCliente(o); });
    FormFactory::RegisterForm(QStringLiteral("TfParamRelAcompanhamentoFornecedor"), [](QWidget* o) { return new TfParamRelAcompanhamentoFornecedor(o); });
    // The class writes SMS in capitals while its header is uParamRelSms.h. The key has to keep the
    // capitals of the class.
    FormFactory::RegisterForm(QStringLiteral("TfParamRelSMS"), [](QWidget* o) { return new TfParamRelSMS(o); });
    FormFactory::RegisterForm(QStringLiteral("TfParamRelAniversariantes"), [](QWidget* o) { return new TfParamRelAniversariantes(o); });
    FormFactory::RegisterForm(QStringLiteral("TfParamRelAnaliticoCreditoDebito_Buffet"), [](QWidget* o) { return new TfParamRelAnaliticoCreditoDebito_Buffet(o); });
    FormFactory::RegisterForm(QStringLiteral("TfParamRelPlanoContasAdmin"), [](QWidget* o) { return new TfParamRelPlanoContasAdmin(o); });
    FormFactory::RegisterForm(QStringLiteral("TfParamRelComissoes"), [](QWidget* o) { return new TfParamRelComissoes(o); });
    // The Adm ending belongs to the class name here and in TfParamRelComprasAdm, while
    // TfParamRelPlanoContasAdmin writes it out longer. An action that opens one of these forms
    // must use the ending exactly as registered.
    FormFactory::RegisterForm(QStringLiteral("TfParamRelVendasAdm"), [](QWidget* o) { return new TfParamRelVendasAdm(o); });
    FormFactory::RegisterForm(QStringLiteral("TfParamRelOrcamentoVenda"), [](QWidget* o) { return new TfParamRelOrcamentoVenda(o); });
    FormFactory::RegisterForm(QStringLiteral("TfParamRelComprasAdm"), [](QWidget* o) { return new TfParamRelComprasAdm(o); });
    // The class name is spelled Susgestao, unlike its header, and the key repeats that spelling.
    // Anything that opens this form by name has to use the same letters, so key, class and callers
    // can only be changed together.
    FormFactory::RegisterForm(QStringLiteral("TfParamRelSusgestaoCompra"), [](QWidget* o) { return new TfParamRelSusgestaoCompra(o); });
    FormFactory::RegisterForm(QStringLiteral("TfParamRelNotasEntrada"), [](QWidget* o) { return new TfParamRelNotasEntrada(o); });
    // Here an underscore follows TfParamRel, which the other parameter forms do not have. This key
    // is also the start of the next one, whose _Comissao ending selects a different class.
    FormFactory::RegisterForm(QStringLiteral("TfParamRel_Pedido_Venda_Buffet"), [](QWidget* o) { return new TfParamRel_Pedido_Venda_Buffet(o); });
    FormFactory::RegisterForm(QStringLiteral("TfParamRel_Pedido_Venda_Buffet_Comissao"), [](QWidget* o) { return new TfParamRel_Pedido_Venda_Buffet_Comissao(o); });
    FormFactory::RegisterForm(QStringLiteral("TfParamRelProdutos"), [](QWidget* o) { return new TfParamRelProdutos(o); });
    // Not a report form, although it follows them: it comes from the messaging folder. The order
    // of direct entries with different names does not matter, since each is found by its own key.
    FormFactory::RegisterForm(QStringLiteral("TfCadEmpresas_SMS"), [](QWidget* o) { return new TfCadEmpresas_SMS(o); });
    // The municipality download, opened by the "Korva Web" button of the registration forms.
    FormFactory::RegisterForm(QStringLiteral("TfIntegraWeb_Korva_Municipios"), [](QWidget* o) { return new TfIntegraWeb_Korva_Municipios(o); });
    // The buffet module: packages, halls, themes, event types, menus and the bookings.
    RegistraFormulariosEventos();
    // This class begins with TF, both letters in capitals, where its neighbours begin with Tf. The
    // key keeps the capital F so that it equals the class name.
    FormFactory::RegisterForm(QStringLiteral("TFCabecalhoImpressoraTermica"), [](QWidget* o) { return new TFCabecalhoImpressoraTermica(o); });
    // The printer setup forms are entered here for opening by name. Registering the receipt
    // printers themselves is a separate step, TImpTermica::Registrar, which main calls after this
    // function has returned.
    FormFactory::RegisterForm(QStringLiteral("TfConfigurarImpDR700"), [](QWidget* o) { return new TfConfigurarImpDR700(o); });
    FormFactory::RegisterForm(QStringLiteral("TfConfigMP20"), [](QWidget* o) { return new TfConfigMP20(o); });
    FormFactory::RegisterForm(QStringLiteral("TfGerarEtiquetaLaserComCodigo"), [](QWidget* o) { return new TfGerarEtiquetaLaserComCodigo(o); });
    // The client listings and client analysis ("Clientes" of the basic reports).
    FormFactory::RegisterForm(QStringLiteral("TfProgresso_NFe_NFCe"), [](QWidget* o) { return new TfProgresso_NFe_NFCe(o); });
    // The integrator processing window.
    FormFactory::RegisterForm(QStringLiteral("TfProgresso_NFe_NFCe_Vinco"), [](QWidget* o) { return JanelasFiscais::NovaProgressoVinco(o); });
    // The component behind it: the program's own integrator, with the receipts it issues.
    IntegradorFiscalProprio::Instalar();
    // A static call, so no receipt form has to exist at this point. It comes after
    // IntegradorFiscalProprio::Instalar, and a new document form that works with the integrator
    // should be added after that call too.
    TfNFCupom::RegistrarNoIntegradorFiscal();
    // The receipt form's fiscal actions, which its buttons, menus and keys run by name.
    RegistraAcoesFiscaisCupom();
    // The same static step for the invoice form. It makes no use of the entry under the name
    // TfNotaFiscal; removing either of the two leaves the other in force.
    TfNotaFiscal::RegistrarNoIntegradorFiscal();
    // The import of supplier NF-e files, opened from the invoice and receipt forms.
    FormFactory::RegisterForm(QStringLiteral("TfrmImportaXMLNfe"), [](QWidget* o) { return new TfrmImportaXMLNfe(o); });
    // The items of an invoice, opened from the supplier form's invoice list.
    FormFactory::RegisterForm(QStringLiteral("TfVisualizaItensNota"), [](QWidget* o) { return new TfVisualizaItensNota(o); });
    // The last direct entry. Once it is made the function returns to main, which goes on to
    // install the mail component, the printers and the shell hooks before it creates the main
    // window.
    FormFactory::RegisterForm(QStringLiteral("TfParamRelClientes"), [](QWidget* o) { return new TfParamRelClientes(o); });
}
