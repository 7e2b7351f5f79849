/*
 * Holds the program's actions and their places on the ribbon as fixed tables, and answers
 * questions about them. TabelaAcoes is the source: the other tables refer to an action by its
 * name, and the searches compare that name exactly. LugaresRibbon places actions by hand, while
 * LugaresOutrasFuncoes derives places for remaining actions that have a form, going through
 * PaginaDaCategoria. LugarDaAcao joins both lists into a text for the operator and is installed as
 * a hook during static initialisation. The profile list given to the database upgrade comes from
 * the same action table.
 */
#include "shell/uAcoes.h"
#include "data/upgrade/uVersao.h"
#include "data/uDMClient.h"
#include "platform/IniFile.h"

#include <algorithm>

// The master list of actions. The name in the first place is the key, and it has to stay unique
// because BuscaAcao stops at the first match. Captions and form classes are no substitute: "Contas
// à Pagar" is the caption of both a report and a financial screen, and TfNotaFiscal serves both
// ac_mov_nfentrada and ac_mov_nfsaida. Renaming an action means changing its rows in LugaresRibbon
// too, since nothing but the equal spelling ties the tables together.
const std::vector<TAcaoInfo>& TabelaAcoes()
{
    // Each row starts with name, caption, category, form class and kind of opening, the values the
    // functions below work with. Pagina and Modal rows name a form class. Programa and Mensagem
    // rows carry their own text in the seventh place, such as Calc for ac_util_calculadora. Row
    // order matters as well: LugaresOutrasFuncoes and AcoesDoPerfil both hand on their entries in
    // this order. The initialiser is positional, so a value left out or swapped with a neighbour
    // of the same type can still compile and shift the meaning of the row.
    static const std::vector<TAcaoInfo> acoes = {
        {QStringLiteral("ac_sairdosistema"), QStringLiteral("Sair do Sistema"), QStringLiteral("Ações"), QStringLiteral(""), TAbertura::Especial, 100, QStringLiteral(""), true, QStringLiteral("Sair do Sistema")},
        {QStringLiteral("ac_seg_trocauser"), QStringLiteral("Trocar de Usuário"), QStringLiteral("Ações"), QStringLiteral(""), TAbertura::Especial, 101, QStringLiteral(""), true, QStringLiteral("Trocar de Usuário")},
        {QStringLiteral("ac_cliente"), QStringLiteral("Cliente"), QStringLiteral("Cadastros"), QStringLiteral("TfCadCliente_Buffet"), TAbertura::Pagina, 102, QStringLiteral(""), true, QStringLiteral("Cliente")},
        {QStringLiteral("ac_cad_fornecedor"), QStringLiteral("Fornecedor"), QStringLiteral("Cadastros"), QStringLiteral("TfCadFornecedor"), TAbertura::Pagina, 103, QStringLiteral(""), true, QStringLiteral("Cadastro de Fornecedores")},
        {QStringLiteral("ac_cad_vendedor"), QStringLiteral("Vendedor"), QStringLiteral("Cadastros"), QStringLiteral("TfCadVendedor"), TAbertura::Pagina, 104, QStringLiteral(""), true, QStringLiteral("Vendedor")},
        {QStringLiteral("ac_cad_chequepreexterno"), QStringLiteral("Cheque Cliente"), QStringLiteral("Cadastros"), QStringLiteral("TfCadCheque_Externo"), TAbertura::Pagina, 105, QStringLiteral(""), true, QStringLiteral("Cheque Cliente")},
        {QStringLiteral("ac_pcad_municipio"), QStringLiteral("Municipio"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCadMunicipio"), TAbertura::Pagina, 106, QStringLiteral(""), true, QStringLiteral("Municipio")},
        {QStringLiteral("ac_cad_empresa"), QStringLiteral("Empresa"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCadEmpresa"), TAbertura::Pagina, 4, QStringLiteral(""), true, QStringLiteral("Empresa")},
        {QStringLiteral("ac_pcad_clientetipo"), QStringLiteral("Tipo do Cliente"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCadClienteTipo"), TAbertura::Pagina, 108, QStringLiteral(""), true, QStringLiteral("Tipo do Cliente")},
        {QStringLiteral("ac_pcad_fornecedortipo"), QStringLiteral("Tipo do Fornecedor"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCadFornecedorTipo"), TAbertura::Pagina, 109, QStringLiteral(""), true, QStringLiteral("Tipo do Fornecedor")},
        {QStringLiteral("ac_pcad_empsms"), QStringLiteral("Empresas de SMS"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCadEmpresas_SMS"), TAbertura::Pagina, 110, QStringLiteral(""), true, QStringLiteral("Empresas de SMS")},
        {QStringLiteral("ac_pcad_buffetinf_unidade"), QStringLiteral("Unidade Medida Cardápio"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCadBuffet_Inf_UnidadeCardapio"), TAbertura::Pagina, 111, QStringLiteral(""), true, QStringLiteral("Unidade Medida Cardápio")},
        {QStringLiteral("ac_pcad_tipodocumento"), QStringLiteral("Tipo de Documento"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCadTipoDocumento"), TAbertura::Pagina, 112, QStringLiteral(""), true, QStringLiteral("Tipo de Documento")},
        {QStringLiteral("ac_pcad_tipopagamento"), QStringLiteral("Tipo de Pagamentos"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCadTipoPagamento"), TAbertura::Pagina, 113, QStringLiteral(""), true, QStringLiteral("Tipo de Pagamentos")},
        {QStringLiteral("ac_pcad_banco"), QStringLiteral("Bancos"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCadBanco"), TAbertura::Pagina, 114, QStringLiteral(""), true, QStringLiteral("Bancos")},
        {QStringLiteral("ac_pcad_planoconta"), QStringLiteral("Plano de Contas"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCadPlano_Conta"), TAbertura::Pagina, 115, QStringLiteral(""), true, QStringLiteral("Plano de Contas")},
        {QStringLiteral("ac_pcad_ramoatividade"), QStringLiteral("Ramo de Atividade (Empresa)"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCad_CRM_Ramo_Atividade"), TAbertura::Pagina, 116, QStringLiteral(""), true, QStringLiteral("Ramo de Atividade (Empresa)")},
        {QStringLiteral("ac_pcad_ramoatuacao"), QStringLiteral("Ramo de Atuação (Empresa)"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCad_CRM_Ramo_Atuacao"), TAbertura::Pagina, 117, QStringLiteral(""), true, QStringLiteral("Ramo de Atuação (Empresa)")},
        {QStringLiteral("ac_pcad_ocupacao"), QStringLiteral("Ocupação Atual"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCad_CRM_Ocupacao"), TAbertura::Pagina, 118, QStringLiteral(""), true, QStringLiteral("Ocupação Atual")},
        {QStringLiteral("ac_pcad_grauescolar"), QStringLiteral("Grau de Escolaridade"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCad_CRM_Grau_Escolar"), TAbertura::Pagina, 119, QStringLiteral(""), true, QStringLiteral("Grau de Escolaridade")},
        {QStringLiteral("ac_pcad_formacao"), QStringLiteral("Formação Academica"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCad_CRM_Formacao"), TAbertura::Pagina, 120, QStringLiteral(""), true, QStringLiteral("Formação Academica")},
        {QStringLiteral("ac_pcad_redesocial"), QStringLiteral("Redes Sociais"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCad_CRM_Rede_Social"), TAbertura::Pagina, 121, QStringLiteral(""), true, QStringLiteral("Redes Sociais")},
        {QStringLiteral("ac_pcad_canalcontato"), QStringLiteral("Canal de Contato"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCad_CRM_Canal_Contato"), TAbertura::Pagina, 122, QStringLiteral(""), true, QStringLiteral("Canal de Contato")},
        {QStringLiteral("ac_grauparentesco"), QStringLiteral("Grau de Parentesco"), QStringLiteral("Pré Cadastros"), QStringLiteral("TfCad_CRM_Grau_Parentesco"), TAbertura::Pagina, 123, QStringLiteral(""), true, QStringLiteral("Grau de Parentesco")},
        {QStringLiteral("ac_ped_buffet_inf_adm"), QStringLiteral("Pedido / Vendas - Adm"), QStringLiteral("Relatórios"), QStringLiteral("TfParamRel_Pedido_Venda_Buffet"), TAbertura::Modal, 124, QStringLiteral(""), true, QStringLiteral("Pedido / Vendas - Adm")},
        {QStringLiteral("ac_rel_adm_planocontas"), QStringLiteral("Plano de Contas - Adm"), QStringLiteral("Relatórios"), QStringLiteral("TfParamRelPlanoContasAdmin"), TAbertura::Modal, 125, QStringLiteral(""), true, QStringLiteral("Plano de Contas - Adm")},
        {QStringLiteral("ac_rel_adm_analiticocreditodebito"), QStringLiteral("Analítico - Créditos/Débitos"), QStringLiteral("Relatórios"), QStringLiteral("TfParamRelAnaliticoCreditoDebito_Buffet"), TAbertura::Modal, 126, QStringLiteral(""), true, QStringLiteral("Analítico - Créditos/Débitos")},
        {QStringLiteral("ac_rel_basicos_chequeexterno"), QStringLiteral("Cheques Cliente"), QStringLiteral("Relatórios"), QStringLiteral("TfParamRelCheque_Externo"), TAbertura::Modal, 127, QStringLiteral(""), true, QStringLiteral("Cheques Cliente")},
        {QStringLiteral("ac_rel_basicos_clientes"), QStringLiteral("Clientes"), QStringLiteral("Relatórios"), QStringLiteral("TfParamRelClientes"), TAbertura::Modal, 128, QStringLiteral(""), true, QStringLiteral("Clientes")},
        {QStringLiteral("ac_rel_basicos_lancamentosreceber"), QStringLiteral("Contas à Receber"), QStringLiteral("Relatórios"), QStringLiteral("TfParamRelLancamentosAReceber"), TAbertura::Modal, 129, QStringLiteral(""), true, QStringLiteral("Contas à Receber")},
        {QStringLiteral("ac_rel_basicos_lancamentospagar"), QStringLiteral("Contas à Pagar"), QStringLiteral("Relatórios"), QStringLiteral("TfParamRelLancamentosAPagar"), TAbertura::Modal, 130, QStringLiteral(""), true, QStringLiteral("Contas à Pagar")},
        {QStringLiteral("ac_rel_basico_caixa"), QStringLiteral("Caixa Tesouraria"), QStringLiteral("Relatórios"), QStringLiteral("TfParamRelCaixaTesouraria"), TAbertura::Modal, 131, QStringLiteral(""), true, QStringLiteral("Caixa Tesouraria")},
        {QStringLiteral("ac_relb_acompanhacli"), QStringLiteral("Acompanhamento Cliente"), QStringLiteral("Relatórios"), QStringLiteral("TfParamRelAcompanhamentoCliente"), TAbertura::Modal, 132, QStringLiteral(""), true, QStringLiteral("Acompanhamento Cliente")},
        {QStringLiteral("Action1"), QStringLiteral("Comissão - Pedido / Vendas "), QStringLiteral("Relatórios"), QStringLiteral("TfParamRel_Pedido_Venda_Buffet_Comissao"), TAbertura::Modal, 133, QStringLiteral(""), true, QStringLiteral("Comissão - Pedido / Vendas")},
        {QStringLiteral("ac_relb_acompanhaforn"), QStringLiteral("Acompanhamento Fornecedor"), QStringLiteral("Relatórios"), QStringLiteral("TfParamRelAcompanhamentoFornecedor"), TAbertura::Modal, 134, QStringLiteral(""), true, QStringLiteral("Acompanhamento Fornecedor")},
        {QStringLiteral("ac_rel_mkt_aniversario"), QStringLiteral("Mala Direta - Aniversáriantes "), QStringLiteral("Relatórios"), QStringLiteral("TfParamRelAniversariantes"), TAbertura::Modal, 135, QStringLiteral(""), true, QStringLiteral("Mala Direta - Aniversáriantes")},
        {QStringLiteral("ac_rel_sms"), QStringLiteral("SMS Enviados - Informações"), QStringLiteral("Relatórios"), QStringLiteral("TfParamRelSMS"), TAbertura::Modal, 136, QStringLiteral(""), true, QStringLiteral("SMS Enviados - Informações")},
        {QStringLiteral("ac_mov_lancamentosapagar"), QStringLiteral("Contas à Pagar"), QStringLiteral("Movimento Financeiro"), QStringLiteral("TfLancamentosAPagar"), TAbertura::Pagina, 137, QStringLiteral(""), true, QStringLiteral("Contas à Pagar")},
        {QStringLiteral("ac_mov_lancamentosareceber"), QStringLiteral("Contas à Receber"), QStringLiteral("Movimento Financeiro"), QStringLiteral("TfLancamentosAReceber"), TAbertura::Pagina, 138, QStringLiteral(""), true, QStringLiteral("Contas à Receber")},
        {QStringLiteral("ac_mov_caixa_tesouraria"), QStringLiteral("Caixa - Tesouraria"), QStringLiteral("Movimento Financeiro"), QStringLiteral("TfCaixa"), TAbertura::Pagina, 139, QStringLiteral(""), true, QStringLiteral("Caixa - Tesouraria")},
        {QStringLiteral("ac_pcad_contasbancarias"), QStringLiteral("Contas Bancárias"), QStringLiteral("Movimento Financeiro"), QStringLiteral("TfCadBancoContas"), TAbertura::Pagina, 140, QStringLiteral(""), true, QStringLiteral("Contas Bancárias")},
        {QStringLiteral("ac_mov_talaocheque"), QStringLiteral("Talão de Cheque Empresa"), QStringLiteral("Movimento Financeiro"), QStringLiteral("TfCadTalaoCheque"), TAbertura::Pagina, 141, QStringLiteral(""), true, QStringLiteral("Talão de Cheque Empresa")},
        {QStringLiteral("ac_chext_depant"), QStringLiteral("Controle Cheque Cliente"), QStringLiteral("Movimento Financeiro"), QStringLiteral("TfControleChequeExterno"), TAbertura::Pagina, 142, QStringLiteral(""), true, QStringLiteral("Controle Cheque Cliente")},
        {QStringLiteral("ac_controletitulos"), QStringLiteral("Controle Títulos Bancários"), QStringLiteral("Movimento Financeiro"), QStringLiteral("TfControleTituloBancarios"), TAbertura::Pagina, 143, QStringLiteral(""), true, QStringLiteral("Controle Títulos Bancários")},
        {QStringLiteral("ac_pcad_cardadicbuffet"), QStringLiteral("Cardápio Adicional Buffet"), QStringLiteral("Controla Eventos"), QStringLiteral("TfCadBuffet_inf_cadapio_adic"), TAbertura::Pagina, 144, QStringLiteral(""), true, QStringLiteral("Cardápio Adicional Buffet")},
        {QStringLiteral("ac_pcadTipoEvento"), QStringLiteral("Tipo de Evento"), QStringLiteral("Controla Eventos"), QStringLiteral("TfCadTipoEvento"), TAbertura::Pagina, 145, QStringLiteral(""), true, QStringLiteral("Tipo de Evento")},
        {QStringLiteral("ac_cad_localsalaoevento"), QStringLiteral("Local / Salão do Evento"), QStringLiteral("Controla Eventos"), QStringLiteral("TfCadLocalSalaoEvento"), TAbertura::Pagina, 146, QStringLiteral(""), true, QStringLiteral("Local / Salão do Evento")},
        {QStringLiteral("ac_tema_evento"), QStringLiteral("Tema do Evento"), QStringLiteral("Controla Eventos"), QStringLiteral("TfCadTemaEvento"), TAbertura::Pagina, 147, QStringLiteral(""), true, QStringLiteral("Tema do Evento")},
        {QStringLiteral("ac_even_pacotes"), QStringLiteral("Pacotes do Buffet"), QStringLiteral("Controla Eventos"), QStringLiteral("TfCadBuffet_Inf_Pacotes"), TAbertura::Especial, 148, QStringLiteral(""), true, QStringLiteral("Pacotes do Buffet")},
        {QStringLiteral("ac_eve_agenta"), QStringLiteral("Agenda Eventos"), QStringLiteral("Controla Eventos"), QStringLiteral("TfCadAgendamento_Enventos"), TAbertura::Especial, 77, QStringLiteral(""), true, QStringLiteral("Agenda Eventos")},
        {QStringLiteral("ac_eve_pedido"), QStringLiteral("Pedido / Contrato"), QStringLiteral("Controla Eventos"), QStringLiteral("TfCadBuffet_Inf_Pedido"), TAbertura::Especial, 150, QStringLiteral(""), true, QStringLiteral("Pedido / Contrato")},
        {QStringLiteral("ac_proc_smsmassa"), QStringLiteral("SMS em Massa"), QStringLiteral("Processos"), QStringLiteral("TfSMSMassa"), TAbertura::Modal, 151, QStringLiteral(""), true, QStringLiteral("SMS em Massa")},
        {QStringLiteral("ac_proc_emailmassa"), QStringLiteral("E-mail's em Massa"), QStringLiteral("Processos"), QStringLiteral("TfEmailMassa"), TAbertura::Modal, 152, QStringLiteral(""), true, QStringLiteral("E-mail's em Massa")},
        {QStringLiteral("ac_util_calculadora"), QStringLiteral("Calculara Windows"), QStringLiteral("Utilitários"), QStringLiteral(""), TAbertura::Programa, 153, QStringLiteral("Calc"), true, QStringLiteral("Calculara Windows")},
        {QStringLiteral("ac_util_backup"), QStringLiteral("Backup"), QStringLiteral("Utilitários"), QStringLiteral(""), TAbertura::Mensagem, 154, QStringLiteral("Backup - Modulo em Construção..."), true, QStringLiteral("Backup")},
        {QStringLiteral("ac_util_calendario"), QStringLiteral("Calendário"), QStringLiteral("Utilitários"), QStringLiteral("TfCalendario"), TAbertura::Pagina, 155, QStringLiteral(""), true, QStringLiteral("Calendário")},
        {QStringLiteral("ac_util_acessoremoto"), QStringLiteral("Acesso Remoto"), QStringLiteral("Utilitários"), QStringLiteral(""), TAbertura::Programa, 156, QStringLiteral("AcessoRemoto/SuporteTI.exe"), true, QStringLiteral("Acesso Remoto")},
        {QStringLiteral("ac_upload"), QStringLiteral("Korva - Atualização do Software"), QStringLiteral("Utilitários"), QStringLiteral("TfrmUpdate"), TAbertura::Especial, 157, QStringLiteral(""), true, QStringLiteral("Korva - Atualização do Software")},
        {QStringLiteral("ac_seg_usuario"), QStringLiteral("Cadastrar Usuário"), QStringLiteral("Segurança"), QStringLiteral("TfCadUsuarios"), TAbertura::Pagina, 158, QStringLiteral(""), true, QStringLiteral("Cadastrar Usuário")},
        {QStringLiteral("ac_seg_perfil"), QStringLiteral("Cadastrar Perfil do Usuário"), QStringLiteral("Segurança"), QStringLiteral("TfCadPerfil"), TAbertura::Pagina, 159, QStringLiteral(""), true, QStringLiteral("Cadastrar Perfil do Usuário")},
        {QStringLiteral("ac_seg_log"), QStringLiteral("Log do Sistema"), QStringLiteral("Segurança"), QStringLiteral("TfLog"), TAbertura::Pagina, 160, QStringLiteral(""), true, QStringLiteral("Log do Sistema")},
        {QStringLiteral("ac_conf_confemail"), QStringLiteral("Configura E-mail"), QStringLiteral("Configurações"), QStringLiteral("TfConfigEmail"), TAbertura::Modal, 161, QStringLiteral(""), true, QStringLiteral("Configura E-mail")},
        {QStringLiteral("ac_config_paramgerais"), QStringLiteral("Parâmetros Gerais"), QStringLiteral("Configurações"), QStringLiteral("TfConfiguracoesGerais"), TAbertura::Pagina, 162, QStringLiteral(""), true, QStringLiteral("Parâmetros Gerais")},
        {QStringLiteral("ac_config_parametros_locais"), QStringLiteral("Parâmetros Locais"), QStringLiteral("Configurações"), QStringLiteral("TfConfiguracoesLocais"), TAbertura::Pagina, 163, QStringLiteral(""), true, QStringLiteral("Parâmetros Locais")},
        {QStringLiteral("ac_conf_reestruturadb"), QStringLiteral("Alterar Estrutura DB."), QStringLiteral("Configurações"), QStringLiteral(""), TAbertura::Especial, 164, QStringLiteral(""), true, QStringLiteral("Alterar Estrutura DB.")},
        {QStringLiteral("ac_conf_reestruturadbgen"), QStringLiteral("Alterar Sequenciais DB"), QStringLiteral("Configurações"), QStringLiteral(""), TAbertura::Especial, 165, QStringLiteral(""), true, QStringLiteral("Alterar Sequenciais DB")},
        {QStringLiteral("ac_config_dadospadrao"), QStringLiteral("Dados Padrão Buffet"), QStringLiteral("Configurações"), QStringLiteral(""), TAbertura::Especial, 166, QStringLiteral(""), true, QStringLiteral("Dados Padrão Buffet")},
        {QStringLiteral("ac_sob_sistema"), QStringLiteral("Sobre o Sistema"), QStringLiteral("Sobre"), QStringLiteral("TfSobreSistema"), TAbertura::Modal, 167, QStringLiteral(""), true, QStringLiteral("Sobre o Sistema")},
        {QStringLiteral("ac_rel_adm_lancamentosreceber"), QStringLiteral("Contas à Receber - Adm"), QStringLiteral("Relatorios"), QStringLiteral(""), TAbertura::SemHandler, 168, QStringLiteral(""), true, QStringLiteral("Contas à Receber - Adm")},
        {QStringLiteral("ac_rel_NotasSaida"), QStringLiteral("Notas de Saída"), QStringLiteral("Relatorios"), QStringLiteral("TfParamRelNotasEntrada"), TAbertura::Especial, 169, QStringLiteral(""), true, QStringLiteral("Notas de Saída")},
        {QStringLiteral("ac_rel_NotasEntrada"), QStringLiteral("Notas de Entrada"), QStringLiteral("Relatorios"), QStringLiteral("TfParamRelNotasEntrada"), TAbertura::Especial, 170, QStringLiteral(""), true, QStringLiteral("Notas de Entrada")},
        {QStringLiteral("ac_rel_Sugestao"), QStringLiteral("Sugestão de Compras"), QStringLiteral("Relatorios"), QStringLiteral("TfParamRelSusgestaoCompra"), TAbertura::Pagina, 171, QStringLiteral(""), true, QStringLiteral("Sugestão de Compras")},
        {QStringLiteral("ac_ac_selecionarempresa"), QStringLiteral("Selecionar Empresa"), QStringLiteral("Ações"), QStringLiteral(""), TAbertura::Especial, 172, QStringLiteral(""), true, QStringLiteral("Selecionar Empresa")},
        {QStringLiteral("ac_cad_produto"), QStringLiteral("Produto Buffet"), QStringLiteral("Cadastro"), QStringLiteral("TfCadProduto_buffet"), TAbertura::Pagina, 173, QStringLiteral(""), true, QStringLiteral("Produto Buffet")},
        {QStringLiteral("ac_cad_transportadora"), QStringLiteral("Transportadora"), QStringLiteral("Cadastro"), QStringLiteral("TfCadTransportadora"), TAbertura::Pagina, 174, QStringLiteral(""), true, QStringLiteral("Transportadora")},
        {QStringLiteral("ac_cexpr_produtovenda"), QStringLiteral("Consulta Produto Venda"), QStringLiteral("Consulta Expressa"), QStringLiteral("TfConsultaProduto"), TAbertura::Pagina, 175, QStringLiteral(""), true, QStringLiteral("Consulta Produto Venda")},
        {QStringLiteral("ac_config_empresa"), QStringLiteral("Empresa"), QStringLiteral("Configurações"), QStringLiteral("TfCadEmpresa"), TAbertura::Pagina, 176, QStringLiteral(""), true, QStringLiteral("Empresa")},
        {QStringLiteral("ac_mov_caixa_pdv"), QStringLiteral("Caixa - PDV"), QStringLiteral("Movimento"), QStringLiteral(""), TAbertura::Mensagem, 177, QStringLiteral("Modulo em Construção..."), true, QStringLiteral("Caixa - PDV")},
        {QStringLiteral("ac_mov_consignadovendedor"), QStringLiteral("Consignado Vendedor"), QStringLiteral("Movimento"), QStringLiteral("TfConsignadoVendedor"), TAbertura::Pagina, 178, QStringLiteral(""), true, QStringLiteral("Consignado Vendedor")},
        {QStringLiteral("ac_mov_cupom"), QStringLiteral("Venda Cliente"), QStringLiteral("Movimento"), QStringLiteral("TfNFCupom"), TAbertura::Especial, 179, QStringLiteral(""), true, QStringLiteral("Venda Cliente")},
        {QStringLiteral("ac_mov_lancamentosareceber_ant"), QStringLiteral("Antecipar Contas à Receber"), QStringLiteral("Movimento"), QStringLiteral("TfLancamentosAReceber_Antecipacao"), TAbertura::Pagina, 180, QStringLiteral(""), true, QStringLiteral("Antecipar Contas à Receber")},
        {QStringLiteral("ac_mov_nfentrada"), QStringLiteral("Nota de Entrada"), QStringLiteral("Movimento"), QStringLiteral("TfNotaFiscal"), TAbertura::Especial, 181, QStringLiteral(""), true, QStringLiteral("Nota de Entrada")},
        {QStringLiteral("ac_mov_nfsaida"), QStringLiteral("Nota de Saida"), QStringLiteral("Movimento"), QStringLiteral("TfNotaFiscal"), TAbertura::Especial, 182, QStringLiteral(""), true, QStringLiteral("Nota de Saida")},
        {QStringLiteral("ac_mov_orcamento"), QStringLiteral("Orçamento Cliente"), QStringLiteral("Movimento"), QStringLiteral("TfOrcamento"), TAbertura::Pagina, 183, QStringLiteral(""), true, QStringLiteral("Orçamento Cliente")},
        {QStringLiteral("ac_mov_ordemservico"), QStringLiteral("Ordem de Serviço"), QStringLiteral("Movimento"), QStringLiteral("TfCadOrdemServico"), TAbertura::Pagina, 184, QStringLiteral(""), true, QStringLiteral("Ordem de Serviço")},
        {QStringLiteral("ac_mov_pedidofornecedor"), QStringLiteral("Pedido Fornecedor"), QStringLiteral("Movimento"), QStringLiteral(""), TAbertura::Mensagem, 185, QStringLiteral("ATENÇÃO --- Modulo a ser desenvolvido."), true, QStringLiteral("Pedido Fornecedor")},
        {QStringLiteral("ac_mov_trocas"), QStringLiteral("Trocas / Devoluções"), QStringLiteral("Movimento"), QStringLiteral("TfNFCupom"), TAbertura::Especial, 186, QStringLiteral(""), true, QStringLiteral("Trocas / Devoluções")},
        {QStringLiteral("ac_pcad_cfop"), QStringLiteral("CFOP"), QStringLiteral("Pré Cadastro"), QStringLiteral("TfCadCFOP"), TAbertura::Pagina, 187, QStringLiteral(""), false, QStringLiteral("CFOP")},
        {QStringLiteral("ac_pcad_ecf"), QStringLiteral("Cadastrar ECF"), QStringLiteral("Pré Cadastro"), QStringLiteral("TfCadECF"), TAbertura::Pagina, 188, QStringLiteral(""), true, QStringLiteral("Cadastrar ECF")},
        {QStringLiteral("ac_pcad_formapagto"), QStringLiteral("Formas de Pagamento"), QStringLiteral("Pré Cadastro"), QStringLiteral("TfCadFormaPagamento"), TAbertura::Pagina, 189, QStringLiteral(""), true, QStringLiteral("Formas de Pagamento")},
        {QStringLiteral("ac_pcad_icms"), QStringLiteral("ICMS"), QStringLiteral("Pré Cadastro"), QStringLiteral("TfCadICMS"), TAbertura::Pagina, 190, QStringLiteral(""), true, QStringLiteral("ICMS")},
        {QStringLiteral("ac_pcad_produtomarca"), QStringLiteral("Marca do Produto"), QStringLiteral("Pré Cadastro"), QStringLiteral("TfCadProduto_Marca"), TAbertura::Pagina, 191, QStringLiteral(""), true, QStringLiteral("Marca do Produto")},
        {QStringLiteral("ac_pcad_produtosetor"), QStringLiteral("Setor do Produto"), QStringLiteral("Pré Cadastro"), QStringLiteral("TfCadProdutoSetor"), TAbertura::Pagina, 192, QStringLiteral(""), true, QStringLiteral("Setor do Produto")},
        {QStringLiteral("ac_pcad_produto_ncm_sh"), QStringLiteral("NCM/SH do Produto"), QStringLiteral("Pré Cadastro"), QStringLiteral("TfCadProduto_NCM_SH"), TAbertura::Pagina, 193, QStringLiteral(""), true, QStringLiteral("NCM/SH do Produto")},
        {QStringLiteral("ac_pcad_regiaovend"), QStringLiteral("Região do Vendedor(a)"), QStringLiteral("Pré Cadastro"), QStringLiteral("TfCadVendedor_Regiao"), TAbertura::Pagina, 194, QStringLiteral(""), true, QStringLiteral("Região do Vendedor(a)")},
        {QStringLiteral("ac_pcad_seqNFe"), QStringLiteral("Seqüência NFe"), QStringLiteral("Pré Cadastro"), QStringLiteral("TfCadSequencialNFe"), TAbertura::Pagina, 195, QStringLiteral(""), true, QStringLiteral("Seqüência NFe")},
        {QStringLiteral("ac_pcad_unidademedida"), QStringLiteral("Unidade de Medida"), QStringLiteral("Pré Cadastro"), QStringLiteral("TfCadUnidadeMedida"), TAbertura::Pagina, 196, QStringLiteral(""), true, QStringLiteral("Unidade de Medida")},
        {QStringLiteral("ac_proc_ajustaestoque"), QStringLiteral("Ajuste de Estoque"), QStringLiteral("Processos"), QStringLiteral("TfAjustaEstoque"), TAbertura::Pagina, 197, QStringLiteral(""), true, QStringLiteral("Ajuste de Estoque")},
        {QStringLiteral("ac_proc_balanco"), QStringLiteral("Balanço"), QStringLiteral("Processos"), QStringLiteral("TfBalanco"), TAbertura::Pagina, 198, QStringLiteral(""), true, QStringLiteral("Balanço")},
        {QStringLiteral("ac_proc_bancobrasil"), QStringLiteral("Banco do Brasil"), QStringLiteral("Processos"), QStringLiteral(""), TAbertura::Mensagem, 199, QStringLiteral("Modulo em construção..."), true, QStringLiteral("Banco do Brasil")},
        {QStringLiteral("ac_proc_geraretiquetas"), QStringLiteral("Gerar Etiquetas"), QStringLiteral("Processos"), QStringLiteral("TfGerarEtiquetaLaserComCodigo"), TAbertura::Pagina, 200, QStringLiteral(""), true, QStringLiteral("Gerar Etiquetas")},
        {QStringLiteral("ac_proc_santander"), QStringLiteral("Santander"), QStringLiteral("Processos"), QStringLiteral(""), TAbertura::Mensagem, 201, QStringLiteral("Modulo em construção..."), true, QStringLiteral("Santander")},
        {QStringLiteral("ac_rel_adm_lancamentospagar"), QStringLiteral("Contas à Pagar - Adm"), QStringLiteral("Relatorios"), QStringLiteral("TfParamRelComprasAdm"), TAbertura::Modal, 202, QStringLiteral(""), true, QStringLiteral("Contas à Pagar - Adm")},
        {QStringLiteral("ac_rel_adm_vendas"), QStringLiteral("Análise para Compras"), QStringLiteral("Relatorios"), QStringLiteral("TfParamRelVendasAdm"), TAbertura::Modal, 203, QStringLiteral(""), true, QStringLiteral("Análise para Compras")},
        {QStringLiteral("ac_rel_basicos_produtos"), QStringLiteral("Produtos"), QStringLiteral("Relatorios"), QStringLiteral("TfParamRelProdutos"), TAbertura::Modal, 204, QStringLiteral(""), true, QStringLiteral("Produtos")},
        {QStringLiteral("ac_rel_basicos_vendas"), QStringLiteral("Vendas Cliente"), QStringLiteral("Relatorios"), QStringLiteral("TfParamRelCupomVenda"), TAbertura::Modal, 205, QStringLiteral(""), true, QStringLiteral("Vendas Cliente")},
        {QStringLiteral("ac_rel_basico_comissao"), QStringLiteral("Comissões"), QStringLiteral("Relatorios"), QStringLiteral("TfParamRelComissoes"), TAbertura::Modal, 206, QStringLiteral(""), true, QStringLiteral("Comissões")},
        {QStringLiteral("ac_rel_basico_orcamentos"), QStringLiteral("Orçamentos Cliente"), QStringLiteral("Relatorios"), QStringLiteral("TfParamRelOrcamentoVenda"), TAbertura::Modal, 207, QStringLiteral(""), true, QStringLiteral("Orçamentos Cliente")},
        {QStringLiteral("ac_rel_cobranca"), QStringLiteral("Cobrança"), QStringLiteral("Relatorios"), QStringLiteral("TfParamRelCobranca"), TAbertura::Especial, 208, QStringLiteral(""), true, QStringLiteral("Cobrança")},
        {QStringLiteral("ac_seg_acessos"), QStringLiteral("Acessos do Usuário"), QStringLiteral("Segurança"), QStringLiteral("TfCadAcessos"), TAbertura::Pagina, 209, QStringLiteral(""), true, QStringLiteral("Acessos do Usuário")},
        {QStringLiteral("ac_util_cabecalhotermica"), QStringLiteral("Configura Cabeçalho Térmica"), QStringLiteral("Configurações"), QStringLiteral("TFCabecalhoImpressoraTermica"), TAbertura::Modal, 210, QStringLiteral(""), true, QStringLiteral("Configura Cabeçalho Térmica")},
        {QStringLiteral("ac_util_configimptermica"), QStringLiteral("Configura Imp. Térmica - Daruma"), QStringLiteral("Configurações"), QStringLiteral("TfConfigurarImpDR700"), TAbertura::Modal, 211, QStringLiteral(""), true, QStringLiteral("Configura Imp. Térmica - Daruma")},
        {QStringLiteral("ac_util_impautentica"), QStringLiteral("Configurar Imp. Autenticação"), QStringLiteral("Configurações"), QStringLiteral("TfConfigMP20"), TAbertura::Modal, 212, QStringLiteral(""), true, QStringLiteral("Configurar Imp. Autenticação")},
    };
    // The vector lives in a function-local static, so it is built on the first call, whoever makes
    // it, even during another unit's static initialisation. Later calls return the same object,
    // which lets BuscaAcao give out pointers to its rows.
    return acoes;
}

// The page names of the ribbon in list order, from Ações to Sobre. Four of them end in blanks
// ("Ações  ", "Relatórios   ", "Movimento Financeiro  ", "Segurança  "), and those blanks are part
// of the name: LugaresRibbon and PaginaDaCategoria repeat them exactly. Trimming or padding a name
// here alone would make it differ from the page names in the places.
const std::vector<QString>& PaginasRibbon()
{
    // A new page needs its name here and in the rows that use it. If actions should also reach it
    // through their category, PaginaDaCategoria needs an entry whose second value is spelled the
    // same, blanks included.
    static const std::vector<QString> paginas = {
        QStringLiteral("Ações  "),
        QStringLiteral("Cadastros"),
        QStringLiteral("Pré Cadastros"),
        QStringLiteral("Relatórios   "),
        QStringLiteral("Movimento Financeiro  "),
        QStringLiteral("Controla Eventos"),
        QStringLiteral("Processos"),
        QStringLiteral("Utilitários"),
        QStringLiteral("Segurança  "),
        QStringLiteral("Configurações"),
        QStringLiteral("Sobre"),
    };
    return paginas;
}

// The hand-made placement: each row gives a page, a group on that page, an action name and whether
// the place is in the application menu instead of on a page. The category in TabelaAcoes plays no
// part here, so an action can stand on a page unlike its category. An action named here is left
// out of LugaresOutrasFuncoes, even if its only row were the application menu one, because that
// function collects the names without looking at the flag.
const std::vector<TLugarRibbon>& LugaresRibbon()
{
    // An action may appear more than once, and then the order of rows has an effect, because
    // LugarDaAcao names the first place that is not in the application menu. ac_seg_trocauser
    // stands under Ações and again under Segurança, so its place is reported as Ações; ac_upload
    // stands under Utilitários before Sobre and is reported under Utilitários. ac_sairdosistema
    // has a menu row first and a page row second, and the page row is the one reported. Moving
    // rows between pages can therefore change what the operator is told.
    static const std::vector<TLugarRibbon> lugares = {
        {QStringLiteral("Ações  "), QStringLiteral(""), QStringLiteral("ac_sairdosistema"), true},
        {QStringLiteral("Ações  "), QStringLiteral(""), QStringLiteral("ac_sairdosistema"), false},
        {QStringLiteral("Ações  "), QStringLiteral(""), QStringLiteral("ac_seg_trocauser"), false},
        {QStringLiteral("Cadastros"), QStringLiteral("Básico"), QStringLiteral("ac_cliente"), false},
        {QStringLiteral("Cadastros"), QStringLiteral("Básico"), QStringLiteral("ac_cad_fornecedor"), false},
        {QStringLiteral("Cadastros"), QStringLiteral("Básico"), QStringLiteral("ac_cad_vendedor"), false},
        {QStringLiteral("Cadastros"), QStringLiteral("Básico"), QStringLiteral("ac_cad_chequepreexterno"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastros - Cadastro"), QStringLiteral("ac_pcad_municipio"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastros - Cadastro"), QStringLiteral("ac_cad_empresa"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastros - Cadastro"), QStringLiteral("ac_pcad_clientetipo"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastros - Cadastro"), QStringLiteral("ac_pcad_fornecedortipo"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastros - Cadastro"), QStringLiteral("ac_pcad_empsms"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastros - Cadastro"), QStringLiteral("ac_pcad_buffetinf_unidade"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastros - Movimento"), QStringLiteral("ac_pcad_tipodocumento"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastros - Movimento"), QStringLiteral("ac_pcad_tipopagamento"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastros - Movimento"), QStringLiteral("ac_pcad_banco"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastros - Movimento"), QStringLiteral("ac_pcad_planoconta"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastro - CRM"), QStringLiteral("ac_pcad_ramoatividade"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastro - CRM"), QStringLiteral("ac_pcad_ramoatuacao"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastro - CRM"), QStringLiteral("ac_pcad_ocupacao"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastro - CRM"), QStringLiteral("ac_pcad_grauescolar"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastro - CRM"), QStringLiteral("ac_pcad_formacao"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastro - CRM"), QStringLiteral("ac_pcad_redesocial"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastro - CRM"), QStringLiteral("ac_pcad_canalcontato"), false},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastro - CRM"), QStringLiteral("ac_grauparentesco"), false},
        {QStringLiteral("Relatórios   "), QStringLiteral("Administrativos"), QStringLiteral("ac_ped_buffet_inf_adm"), false},
        {QStringLiteral("Relatórios   "), QStringLiteral("Administrativos"), QStringLiteral("ac_rel_adm_planocontas"), false},
        {QStringLiteral("Relatórios   "), QStringLiteral("Administrativos"), QStringLiteral("ac_rel_adm_analiticocreditodebito"), false},
        {QStringLiteral("Relatórios   "), QStringLiteral("Básicos"), QStringLiteral("ac_rel_basicos_chequeexterno"), false},
        {QStringLiteral("Relatórios   "), QStringLiteral("Básicos"), QStringLiteral("ac_rel_basicos_clientes"), false},
        {QStringLiteral("Relatórios   "), QStringLiteral("Básicos"), QStringLiteral("ac_rel_basicos_lancamentosreceber"), false},
        {QStringLiteral("Relatórios   "), QStringLiteral("Básicos"), QStringLiteral("ac_rel_basicos_lancamentospagar"), false},
        {QStringLiteral("Relatórios   "), QStringLiteral("Básicos"), QStringLiteral("ac_rel_basico_caixa"), false},
        {QStringLiteral("Relatórios   "), QStringLiteral("Básicos"), QStringLiteral("ac_relb_acompanhacli"), false},
        {QStringLiteral("Relatórios   "), QStringLiteral("Básicos"), QStringLiteral("Action1"), false},
        {QStringLiteral("Relatórios   "), QStringLiteral("Básicos"), QStringLiteral("ac_relb_acompanhaforn"), false},
        {QStringLiteral("Relatórios   "), QStringLiteral("Marketing"), QStringLiteral("ac_rel_mkt_aniversario"), false},
        {QStringLiteral("Relatórios   "), QStringLiteral("Marketing"), QStringLiteral("ac_rel_sms"), false},
        {QStringLiteral("Movimento Financeiro  "), QStringLiteral("Financeiro"), QStringLiteral("ac_mov_lancamentosapagar"), false},
        {QStringLiteral("Movimento Financeiro  "), QStringLiteral("Financeiro"), QStringLiteral("ac_mov_lancamentosareceber"), false},
        {QStringLiteral("Movimento Financeiro  "), QStringLiteral("Financeiro"), QStringLiteral("ac_mov_caixa_tesouraria"), false},
        {QStringLiteral("Movimento Financeiro  "), QStringLiteral("Financeiro"), QStringLiteral("ac_pcad_contasbancarias"), false},
        {QStringLiteral("Movimento Financeiro  "), QStringLiteral("Financeiro"), QStringLiteral("ac_mov_talaocheque"), false},
        {QStringLiteral("Movimento Financeiro  "), QStringLiteral("Financeiro"), QStringLiteral("ac_chext_depant"), false},
        {QStringLiteral("Movimento Financeiro  "), QStringLiteral("Financeiro"), QStringLiteral("ac_controletitulos"), false},
        {QStringLiteral("Controla Eventos"), QStringLiteral("Básico"), QStringLiteral("ac_pcad_cardadicbuffet"), false},
        {QStringLiteral("Controla Eventos"), QStringLiteral("Básico"), QStringLiteral("ac_pcadTipoEvento"), false},
        {QStringLiteral("Controla Eventos"), QStringLiteral("Básico"), QStringLiteral("ac_cad_localsalaoevento"), false},
        {QStringLiteral("Controla Eventos"), QStringLiteral("Básico"), QStringLiteral("ac_tema_evento"), false},
        {QStringLiteral("Controla Eventos"), QStringLiteral("Básico"), QStringLiteral("ac_even_pacotes"), false},
        {QStringLiteral("Controla Eventos"), QStringLiteral("Movimenta Eventos"), QStringLiteral("ac_eve_agenta"), false},
        {QStringLiteral("Controla Eventos"), QStringLiteral("Movimenta Eventos"), QStringLiteral("ac_eve_pedido"), false},
        {QStringLiteral("Processos"), QStringLiteral("CRM"), QStringLiteral("ac_proc_smsmassa"), false},
        {QStringLiteral("Processos"), QStringLiteral("CRM"), QStringLiteral("ac_proc_emailmassa"), false},
        {QStringLiteral("Utilitários"), QStringLiteral(""), QStringLiteral("ac_util_calculadora"), false},
        {QStringLiteral("Utilitários"), QStringLiteral(""), QStringLiteral("ac_util_backup"), false},
        {QStringLiteral("Utilitários"), QStringLiteral(""), QStringLiteral("ac_util_calendario"), false},
        {QStringLiteral("Utilitários"), QStringLiteral(""), QStringLiteral("ac_util_acessoremoto"), false},
        {QStringLiteral("Utilitários"), QStringLiteral("Atualização de Versão"), QStringLiteral("ac_upload"), false},
        {QStringLiteral("Segurança  "), QStringLiteral("Acesso"), QStringLiteral("ac_seg_usuario"), false},
        {QStringLiteral("Segurança  "), QStringLiteral("Acesso"), QStringLiteral("ac_seg_perfil"), false},
        {QStringLiteral("Segurança  "), QStringLiteral("Acesso"), QStringLiteral("ac_seg_trocauser"), false},
        {QStringLiteral("Segurança  "), QStringLiteral("Análise"), QStringLiteral("ac_seg_log"), false},
        {QStringLiteral("Configurações"), QStringLiteral("Configurações Locais"), QStringLiteral("ac_conf_confemail"), false},
        {QStringLiteral("Configurações"), QStringLiteral("Configurações Locais"), QStringLiteral("ac_config_paramgerais"), false},
        {QStringLiteral("Configurações"), QStringLiteral("Configurações Locais"), QStringLiteral("ac_config_parametros_locais"), false},
        {QStringLiteral("Configurações"), QStringLiteral("Estrutura Banco de Dados"), QStringLiteral("ac_conf_reestruturadb"), false},
        {QStringLiteral("Configurações"), QStringLiteral("Estrutura Banco de Dados"), QStringLiteral("ac_conf_reestruturadbgen"), false},
        {QStringLiteral("Configurações"), QStringLiteral("Estrutura Banco de Dados"), QStringLiteral("ac_config_dadospadrao"), false},
        {QStringLiteral("Sobre"), QStringLiteral(""), QStringLiteral("ac_sob_sistema"), false},
        {QStringLiteral("Sobre"), QStringLiteral("Atualização de Versão"), QStringLiteral("ac_upload"), false},
    };
    // Like the action table, this is one shared constant object. LugaresOutrasFuncoes reads it
    // once, while building its own list, so the placement has to be complete in the initialiser
    // above.
    return lugares;
}

// Group name given to every derived place. Unlike the tables it is a namespace-scope object,
// constructed with this unit's other statics, and LugaresOutrasFuncoes copies it while building
// its list. The first call of that function must therefore come after this line has been
// initialised. The hook installed further down keeps to this, as it only registers the address of
// LugarDaAcao and the definition stands above it.
const QString kGrupoOutrasFuncoes = QStringLiteral("Outras Funções");

// Translates an action's category into the exact page name used by PaginasRibbon. Several
// categories can lead to one page: "Cadastro", "Cadastros" and "Consulta Expressa" all give
// "Cadastros", and both "Relatorios" and "Relatórios" give "Relatórios   " with its three closing
// blanks. An unknown category gives an empty string, which the caller has to test.
// LugaresOutrasFuncoes is the user in this unit; actions placed by hand do not pass through here.
QString PaginaDaCategoria(const QString& categoria)
{
    // The categories of the actions outside the ribbon, each with the page of its kind;
    // the product lookup stands with the registrations.
    static const std::vector<std::pair<QString, QString>> categorias = {
        {QStringLiteral("Ações"), QStringLiteral("Ações  ")},
        {QStringLiteral("Cadastro"), QStringLiteral("Cadastros")},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros")},
        {QStringLiteral("Consulta Expressa"), QStringLiteral("Cadastros")},
        {QStringLiteral("Pré Cadastro"), QStringLiteral("Pré Cadastros")},
        {QStringLiteral("Pré Cadastros"), QStringLiteral("Pré Cadastros")},
        {QStringLiteral("Relatorios"), QStringLiteral("Relatórios   ")},
        {QStringLiteral("Relatórios"), QStringLiteral("Relatórios   ")},
        {QStringLiteral("Movimento"), QStringLiteral("Movimento Financeiro  ")},
        {QStringLiteral("Movimento Financeiro"), QStringLiteral("Movimento Financeiro  ")},
        {QStringLiteral("Controla Eventos"), QStringLiteral("Controla Eventos")},
        {QStringLiteral("Processos"), QStringLiteral("Processos")},
        {QStringLiteral("Utilitários"), QStringLiteral("Utilitários")},
        {QStringLiteral("Segurança"), QStringLiteral("Segurança  ")},
        {QStringLiteral("Configurações"), QStringLiteral("Configurações")},
        {QStringLiteral("Sobre"), QStringLiteral("Sobre")},
    };
    // Takes off outer blanks only. "Cadastro " would be found as "Cadastro", but a difference in
    // case or accent still misses, which is why the spellings with and without the accent each
    // have their own entry. The keys in the list must be written without outer blanks, or they
    // could not match the trimmed text.
    const QString c = categoria.trimmed();
    // A linear search is enough for a short list that is consulted only for actions without a
    // place of their own. The first equal key wins, so a second entry for the same category would
    // have no effect.
    for (const auto& [nome, pagina] : categorias)
        if (nome == c) return pagina;
    // Not an error in itself: the caller drops an action whose category has no page. The
    // categories now present in TabelaAcoes all have an entry, so this return is met when a new
    // category is added to that table but not here.
    return QString();
}

// Gives a place to actions that have a form but no row in LugaresRibbon, in a group of their own
// on the page of their category. For example ac_cad_produto has the class TfCadProduto_buffet and
// category "Cadastro", and is absent from the ribbon rows, so it gets the page "Cadastros" and the
// group kGrupoOutrasFuncoes. Adding a row for it to LugaresRibbon takes it out of this list
// without further change, so an action does not appear in both.
const std::vector<TLugarRibbon>& LugaresOutrasFuncoes()
{
    // The lambda is called at once, and its result becomes the static list, so the filtering runs
    // on the first call only. It calls LugaresRibbon and TabelaAcoes, which is why neither may
    // ever call this function: entering the initialisation of a local static again from within
    // itself is undefined behaviour in C++.
    static const std::vector<TLugarRibbon> lugares = [] {
        std::vector<TLugarRibbon> l;
        std::vector<QString> naRibbon;
        // Collects the names from every row, application menu included. Actions with two rows are
        // entered twice, which does no harm, as the list is only searched for presence.
        for (const TLugarRibbon& x : LugaresRibbon()) naRibbon.push_back(x.acao);
        // Walks the action table in its own order, so the result is not grouped by page: report
        // actions come first, then registrations and others, and later report actions again. Code
        // that fills one page has to pick its rows by page name and not expect them side by side.
        for (const TAcaoInfo& a : TabelaAcoes()) {
            // An action without a form class has no window to offer in this group, and SemHandler
            // marks one that nothing answers; either condition is enough to leave it out.
            // ac_rel_adm_lancamentosreceber is dropped by the SemHandler test. The remaining kinds
            // pass when a class is named, Especial included: ac_mov_cupom is kept with TfNFCupom.
            if (a.classeForm.isEmpty() || a.abertura == TAbertura::SemHandler) continue;
            // Compares the action name, not the form class. ac_config_empresa therefore stays in
            // the list although it names TfCadEmpresa, the same class as ac_cad_empresa, which
            // already has its row on the ribbon.
            if (std::find(naRibbon.begin(), naRibbon.end(), a.nome) != naRibbon.end()) continue;
            const QString pagina = PaginaDaCategoria(a.categoria);
            // An action with an unmapped category is passed over silently. It then has no place in
            // either list, and LugarDaAcao answers with an empty string for it, so a new category
            // in TabelaAcoes should come with an entry in PaginaDaCategoria.
            if (pagina.isEmpty()) continue;
            // The values follow the order of the ribbon rows: page, group, action, application
            // menu flag. The flag must be false, because LugarDaAcao skips places where it is
            // true. The page goes in with its closing blanks, as PaginaDaCategoria returned it,
            // and so equals the names in PaginasRibbon. For ac_rel_NotasSaida, the first entry
            // made, that is "Relatórios   ".
            l.push_back({pagina, kGrupoOutrasFuncoes, a.nome, false});
        }
        return l;
    }();
    return lugares;
}

// Finds an action by its exact name, or returns null. Case counts, and no blanks are trimmed:
// "ac_pcadTipoEvento" is found, "ac_pcadtipoevento" is not. The pointer leads into the static
// table, so it remains good while the program runs, the caller must not delete it, and it can be
// compared or kept without copying the row. Callers have to test for null before reading a field,
// as LugarDaAcao does.
const TAcaoInfo* BuscaAcao(const QString& nome)
{
    // The loop variable has to be a reference. With a copy, the address returned would belong to a
    // local object that ends with the iteration, and the caller would hold a dangling pointer.
    for (const TAcaoInfo& a : TabelaAcoes())
        if (a.nome == nome) return &a;
    return nullptr;
}

// The name must equal an entry of PaginasRibbon character by character. "Sobre" has no closing
// blanks there, so it can be written plainly; choosing the reports page instead would mean writing
// "Relatórios   " with all three.
QString PaginaInicialRibbon() { return QStringLiteral("Sobre"); }

// Tells where the operator finds an action, as page and caption joined by " > "; the group is not
// mentioned. "ac_cliente" gives "Cadastros > Cliente" from the ribbon rows, and "ac_cad_produto"
// gives "Cadastros > Produto Buffet" from the derived ones. An empty string means either an
// unknown name or an action without a page place. The address of this function is installed as a
// hook below, so its signature has to go on fitting InstalaLugarDaAcao.
QString LugarDaAcao(const QString& nome)
{
    // The row is needed for the caption, since the place lists hold only names. Looking it up
    // first also means that a place row with a misspelled action name never produces a text.
    const TAcaoInfo* a = BuscaAcao(nome);
    if (!a) return QString();
    // The ribbon rows are searched before the derived ones, and the first hit ends the search.
    // Both parts of the text are trimmed because page names and some captions end in blanks: for
    // Action1, "Relatórios   " and "Comissão - Pedido / Vendas " become "Relatórios > Comissão -
    // Pedido / Vendas". Application menu rows are skipped, as they name no page position to click;
    // ac_sairdosistema is thus answered from its second row, giving "Ações > Sair do Sistema".
    for (const auto* lugares : {&LugaresRibbon(), &LugaresOutrasFuncoes()})
        for (const TLugarRibbon& l : *lugares)
            if (l.acao == nome && !l.menuAplicacao) return l.pagina.trimmed() + QStringLiteral(" > ") + a->caption.trimmed();
    // Reached when the action exists but stands on no page, as with ac_rel_adm_lancamentosreceber,
    // which neither list contains. A caller building a sentence around the place has to allow for
    // the empty text.
    return QString();
}

namespace {
// The refusals of every layer read the ribbon's words from this table.
[[maybe_unused]] const bool lugarInstalado = (InstalaLugarDaAcao(&LugarDaAcao), true);
}  // namespace

// Copies every action into the form the upgrade settings use: name, caption and category. Nothing
// is filtered, so actions without a place on the ribbon and the SemHandler one are included,
// unlike in LugaresOutrasFuncoes. A new row in TabelaAcoes therefore reaches this list by itself.
// The list is built anew on each call and belongs to the caller.
QList<UpgradeSettings::AcaoDoPerfil> AcoesDoPerfil()
{
    QList<UpgradeSettings::AcaoDoPerfil> l;
    // Caption and category go over as they stand in the table, blanks and spelling variants
    // included: "Relatorios" and "Relatórios" remain two categories here, although
    // PaginaDaCategoria leads both to one page. The three values are positional, and as all are
    // strings, a swapped pair would compile unnoticed.
    for (const TAcaoInfo& a : TabelaAcoes()) l.append({a.nome, a.caption, a.categoria});
    return l;
}

// Puts together the settings for the database upgrade from two sources: what
// UpgradeSettingsForProgram makes of the client data module and the program folder, and the action
// list, which is added here because the table lives in this unit. Code that wants the settings
// with the actions filled from this table should call this function. The result is returned by
// value, so changing it does not affect a later call.
UpgradeSettings UpgradeSettingsDoPrograma()
{
    // DMClient is dereferenced without a test, so the data module must already have been created
    // when this runs; calling it earlier in the program's start would be undefined behaviour.
    UpgradeSettings s = UpgradeSettingsForProgram(*DMClient, ProgramFolder());
    // Must follow the line above, which creates the whole settings object: this assignment then
    // replaces that one member and leaves the others as they were.
    s.acoesDoPerfil = AcoesDoPerfil();
    return s;
}
