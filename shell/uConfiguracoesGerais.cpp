/*
 * Edits the general settings row of the current company, held in a dataset shared through the main
 * data module. The building helpers create each control and record its column and kind in
 * vinculos_; one loop then copies the row into the controls and another copies them back. The
 * pages stay disabled until the change action puts the row into edit or insert, and saving or
 * cancelling disables them again. A save checks the required accounts and the supervisor password
 * before applying the update. Lists must be filled before the row is loaded, because a combo looks
 * for its value among the items it has.
 */
#include "shell/uConfiguracoesGerais.h"
#include "data/ConfiguracoesGerais.h"
#include "data/ListasConfiguracao.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "shell/FormFactory.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uPrincipal.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

namespace {

// These two texts are what the label beside the password boxes can show: the first on opening and
// once a save has passed its checks, the second after a mismatch or a refused save.
const QString kOk = QStringLiteral("Confirmação OK...");
const QString kInvalida = QStringLiteral("Confirmação Inválida.");


// Gives null when the layout is not a form layout. The boxes made by grupo() have one, so flag(),
// numero(), lista() and indice() add their rows without testing the result.
QFormLayout* formOf(QWidget* box) { return qobject_cast<QFormLayout*>(box->layout()); }

// A number as the form shows it: decimals with the pt-BR separator.
QString textoNumero(const TField& f)
{
    // A null column shows as an empty box, but gravaControles() stores zero for an empty numeric
    // box, so after a save the column holds 0 and no longer null.
    if (f.IsNull()) return QString();
    switch (f.DataType()) {
    // Money columns get two decimals even when they end in zero: 2.5 shows as 2,50.
    case TFieldType::ftBCD: return FormatCurr(QStringLiteral("0.00"), f.AsMoney());
    case TFieldType::ftFloat: return FloatToStr(f.AsFloat());
    default: return QString::number(f.AsInteger());
    }
}

QString normalizaDecimal(QString t)
{
    // A single dot with no comma is taken as the decimal separator, so "2.5" becomes "2,5", and
    // "1.234" becomes "1,234", not a thousand. Text with a comma ("1.234,56") or with several dots
    // is left as typed.
    t = t.trimmed();
    if (!t.contains(',') && t.count('.') == 1) t.replace('.', ',');
    return t;
}

} // namespace

// The steps depend on their order: the pages must exist before the cria methods fill them, the
// controls before they are hidden or labelled, and the lists before carregaControles() selects in
// them. The actions are set near the end, from the state the dataset is in by then.
TfConfiguracoesGerais::TfConfiguracoesGerais(QWidget* parent) : TfBase(parent)
{
    setObjectName(QStringLiteral("fConfiguracoesGerais"));
    setWindowTitle(QStringLiteral("Configurações Gerais"));
    setProperty("Tag", 1);  // one page: it edits the shared row
    // 1. The current company's row.
    if (DMClient) ConfigGerais::Carrega(DMClient->idEmpresa_DM);

    auto* corpo = new QVBoxLayout(Corpo);
    corpo->setContentsMargins(4, 4, 4, 4);
    lblEmpresa = new QLabel(Corpo);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    QFont fe = lblEmpresa->font();
    fe.setBold(true);
    lblEmpresa->setFont(fe);
    corpo->addWidget(lblEmpresa);
    pgcConfiguracoes = new QTabWidget(Corpo);
    pgcConfiguracoes->setObjectName(QStringLiteral("pgcConfiguracoes"));
    corpo->addWidget(pgcConfiguracoes, 1);
    // Each page sits inside a scroll area, and it is the scroll area that becomes the tab. Code
    // looking for a page's tab must therefore test isAncestorOf() and not compare widgets. The
    // page pointer is taken by reference, so the member itself is filled here, before the cria
    // methods use it.
    auto pagina = [this](QWidget*& p, const char* name, const QString& caption) {
        auto* scroll = new QScrollArea(pgcConfiguracoes);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFrameShape(QFrame::NoFrame);
        p = new QWidget;
        p->setObjectName(QString::fromLatin1(name));
        // grupo() casts the page's layout to a grid without checking, so every page made here must
        // keep this layout type.
        auto* g = new QGridLayout(p);
        g->setAlignment(Qt::AlignTop);
        scroll->setWidget(p);
        pgcConfiguracoes->addTab(scroll, caption);
    };
    pagina(tsCadastros, "tsCadastros", QStringLiteral("Cadastros"));
    pagina(tsCadastroContas, "tsCadastroContas", QStringLiteral("Cadastro Contas"));
    pagina(tsCadastroNotas, "tsCadastroNotas", QStringLiteral("Cadastro de Notas (E/S)"));
    pagina(tsPlanoContas, "tsPlanoContas", QStringLiteral("Configura Plano de Contas"));
    pagina(tsGerais, "tsGerais", QStringLiteral("Gerais"));
    pagina(tsMesas, "tsMesas", QStringLiteral("Controle de Mesas / Comandas"));
    criaCadastros();
    criaCadastroContas();
    criaCadastroNotas();
    criaPlanoContas();
    criaGerais();
    criaMesas();

    // 2. No include or delete here.
    ac_incluir->setVisible(false);
    ac_excluir->setVisible(false);
    ac_alterar->setVisible(true);
    // 3. Read-only until "Alterar"; the first page; the label.
    habilitaEdicao(false);
    pgcConfiguracoes->setCurrentIndex(0);
    lblValidacao->setText(kOk);
    // 4. Lists.
    reabreListas();
    // 5. Company line.
    lblEmpresa->setText(QStringLiteral("Empresa : ") + QString::number(iID_EmpresaAtual) + QStringLiteral(" - ")
                        + sNomeFantasiaEmpresaAtual + QStringLiteral("  CNPJ : ") + sCNPJEmpresaAtual);
    // 6. What the edition shows.
    const bool autorizacoes = DMClient && DMClient->bModuloAutorizacoes;
    const bool loteamento = DMClient && DMClient->bModuloLoteamento;
    const bool imobiliaria = DMClient && DMClient->bModuloImobiliaria;
    // Hiding a control does not unbind it: it stays in vinculos_, so its column is still loaded
    // and written back with the others.
    chkIndAutorizacao->setVisible(autorizacoes);
    gbIGPM->setVisible(loteamento || imobiliaria);
    // The tab is hidden and not removed, so the other tabs keep their indexes and the controls on
    // the hidden page stay alive for the load and save loops.
    auto escondeAba = [this](QWidget* p) {
        for (int i = 0; i < pgcConfiguracoes->count(); ++i)
            if (pgcConfiguracoes->widget(i)->isAncestorOf(p)) pgcConfiguracoes->setTabVisible(i, false);
    };
    escondeAba(tsMesas);
    if (imobiliaria) escondeAba(tsCadastroNotas);

    // Must follow reabreListas(): with empty combos every stored identifier would look missing
    // from its list and be appended as an extra item.
    carregaControles();
    atualizaAcoes();
    // The row can change state without a click on this form, so the buttons follow the dataset
    // itself. The form is the context object of the connection, which ends when the form is
    // destroyed, while the dataset lives on.
    if (DataSet()) connect(DataSet(), &TClientDataSet::stateChanged, this, [this] { atualizaAcoes(); });
    resize(1000, 640);
}

// The form does not own this dataset, and it is null when there is no data module; callers that
// can run in that case test the result.
TClientDataSet* TfConfiguracoesGerais::DataSet() const { return DMClient ? DMClient->cdsConfiguracoesGerais : nullptr; }

QWidget* TfConfiguracoesGerais::Controle(const QString& coluna) const
{
    // Columns are matched by exact name, and a column without a control gives null.
    // preencheLista() relies on that to skip a list that was not built.
    for (const TVinculo& v : vinculos_)
        if (v.campo == coluna) return v.controle;
    return nullptr;
}

QStringList TfConfiguracoesGerais::Colunas() const
{
    // The names come in the order the controls were created, because each building helper appends
    // its binding at the end of vinculos_.
    QStringList l;
    for (const TVinculo& v : vinculos_) l << v.campo;
    return l;
}

// ------------------------------------------------------------------ building

QGroupBox* TfConfiguracoesGerais::grupo(QWidget* pagina, const QString& titulo, int linha, int coluna, int colSpan)
{
    // The form layout given to the box here is what formOf() later finds; a box built with another
    // layout would make the row helpers fail on a null pointer.
    auto* g = new QGroupBox(titulo, pagina);
    auto* f = new QFormLayout(g);
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    static_cast<QGridLayout*>(pagina->layout())->addWidget(g, linha, coluna, 1, colSpan);
    return g;
}

QCheckBox* TfConfiguracoesGerais::flag(QWidget* box, const QString& campo, const QString& legenda)
{
    // The binding recorded below is what makes the box take part in load and save; a check box
    // added to the page by hand would be ignored by both. The object name is the prefix plus the
    // column, so it changes whenever the column name does.
    auto* c = new QCheckBox(legenda, box);
    c->setObjectName(QStringLiteral("chk") + campo);
    formOf(box)->addRow(c);
    vinculos_.push_back({campo, c, TTipo::Flag, legenda});
    return c;
}

QLineEdit* TfConfiguracoesGerais::numero(QWidget* box, const QString& campo, const QString& legenda, TTipo tipo, int maxLen)
{
    // Also used for plain text, despite the name: with TTipo::Texto the box keeps its left
    // alignment and its full width. A maxLen of zero or less leaves the length at Qt's default.
    auto* e = new QLineEdit(box);
    e->setObjectName(QStringLiteral("edt") + campo);
    if (maxLen > 0) e->setMaxLength(maxLen);
    // Whole numbers are restricted while typing. Decimal and Real boxes accept any text here and
    // are checked in gravaControles(), which names the field that cannot be read.
    if (tipo == TTipo::Inteiro) e->setValidator(new QIntValidator(e));
    if (tipo != TTipo::Texto) {
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(110);
    }
    formOf(box)->addRow(legenda, e);
    vinculos_.push_back({campo, e, tipo, legenda});
    return e;
}

QComboBox* TfConfiguracoesGerais::lista(QWidget* box, const QString& campo, const QString& legenda)
{
    // The combo is created empty; preencheLista() finds it by its column and fills it. The fixed
    // minimum contents length keeps long names from widening the whole page.
    auto* c = new QComboBox(box);
    c->setObjectName(QStringLiteral("cb") + campo);
    c->setMinimumWidth(200);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(20);
    formOf(box)->addRow(legenda, c);
    vinculos_.push_back({campo, c, TTipo::Lista, legenda});
    return c;
}

QComboBox* TfConfiguracoesGerais::indice(QWidget* box, const QString& campo, const QString& legenda, const QStringList& itens)
{
    // What is stored is the position of the item and not its text, so the order of itens is part
    // of the data: reordering them would change the meaning of the rows already saved.
    auto* c = new QComboBox(box);
    c->setObjectName(QStringLiteral("cb") + campo);
    c->addItems(itens);
    formOf(box)->addRow(legenda, c);
    vinculos_.push_back({campo, c, TTipo::Indice, legenda});
    return c;
}

void TfConfiguracoesGerais::criaCadastros()
{
    QWidget* p = tsCadastros;
    // The two numbers are the row and column of the box in the page's grid. The variable g is
    // reused for each box, so the calls that follow belong to the last grupo() above them.
    QGroupBox* g = grupo(p, QStringLiteral("Produtos"), 0, 0);
    flag(g, "PRODUTO_ALT_PVENDA", QStringLiteral("Alterar Preço de Venda"));
    flag(g, "PRODUTO_ALT_PCUSTO", QStringLiteral("Alterar Preço de Custo"));
    flag(g, "PRODUTO_ALT_PCOMPRA", QStringLiteral("Alterar Preço de Compra"));
    flag(g, "PRODUTO_ALT_COMISSAO", QStringLiteral("Alterar Comissão"));
    flag(g, "PRODUTO_EXCLUIR_SENHA", QStringLiteral("Usar Senha para Excluir"));
    numero(g, "PRODUTO_MARGEM_PARA_VENDA", QStringLiteral("Margem padrão :"), TTipo::Decimal);
    flag(g, "USARMARGEMSUBSETOR", QStringLiteral("Usar Margem SubSetor"));
    formOf(g)->addRow(new QLabel(QStringLiteral("* esta opção ignora margem padrão"), g));
    flag(g, "BAIXAR_COM_ESTOQUE_ZERO", QStringLiteral("Permite baixar Estoque (0)"));
    flag(g, "VER_PRODUTO_EMPRESA", QStringLiteral("Ver apenas produto com estoque nessa empresa"));
    flag(g, "USAR_PRECO_PROD_EMPRESA", QStringLiteral("Usar preço do produto por Empresa"));
    flag(g, "PRODUTO_VERIFICA_PROMOCAO", QStringLiteral("Escolher Promoção ativa ao inserir um novo produto"));

    g = grupo(p, QStringLiteral("Cliente"), 0, 1);
    flag(g, "CLIENTE_CPFCNPJ", QStringLiteral("CPF/CNPJ Obrigatório"));
    flag(g, "CLIENTE_EXCLUIR_SENHA", QStringLiteral("Usar Senha para Excluir"));
    flag(g, "CLIENTE_MUNICIPIO_PADRAO", QStringLiteral("Usar Municipio Padrão"));
    QComboBox* mun = lista(g, "CLIENTE_ID_MUNICIPIO_PADRAO", QStringLiteral("Selecione o Municipio"));
    lblUFMunicipio = new QLabel(g);
    lblUFMunicipio->setObjectName(QStringLiteral("lblUFMunicipio"));
    formOf(g)->addRow(QStringLiteral("UF :"), lblUFMunicipio);
    // Connected after the label is created and while the combo is still empty, so filling the list
    // later also refreshes the state shown below it.
    connect(mun, &QComboBox::currentIndexChanged, this, [this] { mostraUFMunicipio(); });
    lista(g, "CLIENTE_TIPO_PADRAO", QStringLiteral("Tipo de Cliente Padrão :"));
    QCheckBox* ver = flag(g, "VER_CLIENTE_EMPRESA",
                          QStringLiteral("Ver apenas clientes dessa empresa\n(Cuidado! Desmarcando essa opção o cliente\n"
                                         "será replicado para as todas as empresas)"));
    ver->setStyleSheet(QStringLiteral("QCheckBox { color: #a00000; }"));

    g = grupo(p, QStringLiteral("Fornecedor"), 1, 0);
    flag(g, "FORNECEDOR_CPFCNPJ", QStringLiteral("CPF/CNPJ Obrigatório"));
    flag(g, "FORNECEDOR_EXCLUIR_SENHA", QStringLiteral("Usar Senha para Excluir"));
    lista(g, "FORNECEDOR_TIPO_PADRAO", QStringLiteral("Tipo de Fornecedor Padrão :"));

    g = grupo(p, QStringLiteral("Vendedor"), 1, 1);
    flag(g, "VENDEDOR_CPFCNPJ", QStringLiteral("CPF/CNPJ Obrigatório"));
    flag(g, "VENDEDOR_EXCLUIR_SENHA", QStringLiteral("Usar Senha para Excluir"));
    numero(g, "VENDEDOR_COMISSAO_PADRAO", QStringLiteral("% Comissão Padrão:"), TTipo::Decimal);

    g = grupo(p, QStringLiteral("Transportadora"), 2, 0);
    flag(g, "TRANSPORTADORA_EXCLUIR_SENHA", QStringLiteral("Usar Senha para Excluir"));
    g = grupo(p, QStringLiteral("Forma de Pagamento"), 2, 1);
    flag(g, "FORMAPAGTO_EXCLUIR_SENHA", QStringLiteral("Usar Senha para Excluir"));
    flag(g, "VER_FORMPAGTO_EMPRESA", QStringLiteral("Ver apenas formas de pagto. dessa empresa"));
    g = grupo(p, QStringLiteral("Tipo de Pagamento"), 3, 0);
    flag(g, "TIPOPAGAMENTO_EXCLUIR_SENHA", QStringLiteral("Usar Senha para Excluir"));
    g = grupo(p, QStringLiteral("Tipo de Documento"), 3, 1);
    flag(g, "TIPODOCUMENTO_EXCLUIR_SENHA", QStringLiteral("Usar Senha para Excluir"));
    g = grupo(p, QStringLiteral("Cheque"), 4, 0);
    flag(g, "SUBTRAIR_CHEQUE_PRE", QStringLiteral("Subtrair Cheque Pré no extrato"));
    flag(g, "INSERIR_CHEQUE_NO_EXTRATO_AUTO", QStringLiteral("Inserir Cheque no extrato autom."));
    g = grupo(p, QStringLiteral("Setor Sub Setor"), 4, 1);
    flag(g, "CONSULTA_SETOR_ARVORE", QStringLiteral("Usar Consulta em Árvore"));
}

void TfConfiguracoesGerais::criaCadastroContas()
{
    QWidget* p = tsCadastroContas;
    QGroupBox* g = grupo(p, QStringLiteral("Contas à Receber"), 0, 0);
    // Real and Decimal differ at save: Decimal is read as Money, while Real goes through a double
    // unless the column itself is ftBCD.
    numero(g, "CONTA_RECEBER_JUROS", QStringLiteral("% Juros padrão :"), TTipo::Real);
    numero(g, "CONTA_RECEBER_MULTA", QStringLiteral("% Multa padrão :"), TTipo::Real);
    numero(g, "CONTA_RECEBER_DESCONTO", QStringLiteral("%Desconto padrão :"), TTipo::Real);
    numero(g, "CONTA_RECEBER_DIA_CARRENCIA", QStringLiteral("Dias de carrencia :"), TTipo::Inteiro);
    numero(g, "CONTA_RECEBER_SEG_DIAS_BAIXA", QStringLiteral("Dias para Baixa (Segurança):"), TTipo::Inteiro);
    flag(g, "CONTA_RECEBER_VER_RAZAO", QStringLiteral("Mostrar Razão Social nos Relatórios e Grid's"));
    flag(g, "QUITARAMORTIZARSEMIGPM", QStringLiteral("Permite Quitar/Amortizar sem valor de IGPM"));

    g = grupo(p, QStringLiteral("Contas à Pagar"), 0, 1);
    numero(g, "CONTA_PAGAR_SEG_DIAS_BAIXA", QStringLiteral("Dias para Baixa (Segurança):"), TTipo::Inteiro);
    flag(g, "CONTA_PAGAR_VER_RAZAO", QStringLiteral("Mostrar Razão Social nos Relatórios e Grid's"));
    flag(g, "SALVAR_DESCR_FORN_CAIXA", QStringLiteral("Salvar Descrição detalhada do Fornecedor no caixa"));

    g = grupo(p, QStringLiteral("Contas Bancárias"), 1, 0);
    flag(g, "BANCO_CONTA_CONCILIAR", QStringLiteral("Abrir Lançamento marcado como Conciliado?"));

    g = grupo(p, QStringLiteral("Renegociação de Contas à Receber"), 1, 1);
    numero(g, "ACORDO_JUROS", QStringLiteral("% Juros padrão :"), TTipo::Real);
    numero(g, "ACORDO_MULTA", QStringLiteral("% Multa padrão :"), TTipo::Real);

    // The box is hidden, yet its number remains bound: the stored rate is loaded into it and
    // written back at each save. Removing the control would leave the column out of both loops.
    gbQuitacaoLoteamentos = grupo(p, QStringLiteral("Quitação de Loteamentos"), 2, 0);
    numero(gbQuitacaoLoteamentos, "JUROS_QUITACAO_LOTE", QStringLiteral("% Juros ao mês :"), TTipo::Decimal);
    gbQuitacaoLoteamentos->setVisible(false);  // no longer edited
}

void TfConfiguracoesGerais::criaCadastroNotas()
{
    QWidget* p = tsCadastroNotas;
    QGroupBox* g = grupo(p, QStringLiteral("Cupom Fiscal"), 0, 0);
    flag(g, "VENDER_COM_ESTOQUE_ZERO", QStringLiteral("Permite venda com Estoque (0)"));
    // The series is text and not a number, so leading zeros survive: "001" is stored as "001".
    // Three characters at most can be typed.
    numero(g, "SERIE_NFE_PRINCIPAL_EMPRESA", QStringLiteral("Série NF-e Principal:"), TTipo::Texto, 3)->setMaximumWidth(60);
    // The first item is stored as 0 and the second as 1; a new choice belongs at the end of the
    // list.
    indice(g, "FORMA_VISUALIZAR_PREDANFE", QStringLiteral("Pré Visualizar Danfe"),
           {QStringLiteral("Padrão Vinco"), QStringLiteral("Pré Danfe - ZUZU")});
    indice(g, "FORMA_EMITIR_NFE", QStringLiteral("Emitir NF-e"), {QStringLiteral("Padrão Vinco"), QStringLiteral("Padrão ZUZU")});
    flag(g, "GUARDAR_NUM_NF_NO_NUM_DOC", QStringLiteral("Salvar Num. NF no Num. Doc."));
    flag(g, "INCLUIR_NF_JA_COM_NUMERO", QStringLiteral("Incluir NF ja com o Número e Série"));
    flag(g, "IMPRIMIR_ETIQUETA_NFCUPOM", QStringLiteral("Imprimir Etiqueta no fechamento"));
    flag(g, "PERMITE_EDITAR_IMPOSTO_NF", QStringLiteral("Permite Editar Impostos na NF"));
    flag(g, "USAR_DESCRICAO_LONGA_CUPOM", QStringLiteral("Usar descrição Longa do produto"));
    flag(g, "USARANALISECLIENTECUPOM", QStringLiteral("Usar análise de cliente automática"));
    numero(g, "LIMITE_DESCONTO_VENDA", QStringLiteral("% Limitar desconto em :"), TTipo::Decimal);
    formOf(g)->addRow(new QLabel(QStringLiteral("* 0,00 Para não limitar"), g));

    g = grupo(p, QStringLiteral("Nota Fiscal"), 0, 1);
    flag(g, "NOTAFISCAL_EXCLUIR_SENHA", QStringLiteral("Usar Senha para Excluir"));
    lista(g, "CFOPDEVOLUCAO", QStringLiteral("CFOP Devolução:"));
    flag(g, "USAR_DESCRICAO_LONGA_NF", QStringLiteral("Usar descrição Longa do produto"));
    flag(g, "NF_ENTRADA_CALC_VL_UNIT", QStringLiteral("Calcular Valor Unitário através do valor total na Nota de Entrada"));
    flag(g, "SEPRAR_VENCTO_TPRODUTO", QStringLiteral("Separar Venctos por Plano Contas"));

    g = grupo(p, QStringLiteral("NF-e"), 1, 1);
    numero(g, "ALIQICMSNFE", QStringLiteral("% Aliquota ICMS :"), TTipo::Real);

    g = grupo(p, QStringLiteral("Informações adicionais Danfe"), 2, 0, 2);
    numero(g, "INF_ADD_INDUSTRIALIZACAO",
           QStringLiteral("Informações Adicionais Industrialização - CFOP com percentual de Regime de Apuração maior que Zero"),
           TTipo::Texto, 200);
    numero(g, "INF_ADD_MAO_OBRA",
           QStringLiteral("Informações adicionais para Mão de Obra - CFOP com Percentual de Serviço maior que zero"), TTipo::Texto, 200);
    // The captions in this box are whole sentences, so each one goes on its own line above its
    // field and leaves the field the full width.
    formOf(g)->setRowWrapPolicy(QFormLayout::WrapAllRows);

    g = grupo(p, QStringLiteral("Ordem de Serviço"), 3, 0);
    flag(g, "PERMITE_EDITAR_PRECO_OS", QStringLiteral("Permite Editar Preço no item"));
    flag(g, "SALVAR_DESCR_OS_CAIXA", QStringLiteral("Salvar Descrição do serviço no caixa"));
    g = grupo(p, QStringLiteral("Pedido de Compras"), 3, 1);
    flag(g, "PERMITE_EDITAR_PRECO_PEDIDO", QStringLiteral("Permite Editar Preço no item"));
    flag(g, "PR_COMPRA_NO_PEDIDO", QStringLiteral("Usar Preço de Compra no Pedido"));
}

void TfConfiguracoesGerais::criaPlanoContas()
{
    QGroupBox* g = grupo(tsPlanoContas, QString(), 0, 0);
    // The seven lists on this page share the same plan accounts, filled in reabreListas(). The
    // first five are required by tbtnSalvarClick(); the two for service orders may stay blank.
    lista(g, "CONTA_RECEBER_ID_PLANO_CONTA", QStringLiteral("Fixa Plano de Contas para Pagamentos de Contas a Receber :"));
    lista(g, "CONTA_PAGAR_ID_PLANO_CONTA", QStringLiteral("Fixa Plano de Contas para Pagamentos de Contas a Pagar :"));
    lista(g, "CHEQUE_DEV_PG_ID_PLANO_CONTA", QStringLiteral("Fixa Plano de Contas para Pagamento de Cheque Devolvido :"));
    lista(g, "VENDA_A_VISTA_ID_PLANO_CONTA", QStringLiteral("Fixa Plano de Contas para Vendas À Vista :"));
    lista(g, "VENDA_A_PRAZO_ID_PLANO_CONTA", QStringLiteral("Fixa Plano de Contas para Vendas À Prazo :"));
    lista(g, "ORDEMSERVICO_ID_PLANO_CONTA", QStringLiteral("Fixa Plano de Contas para Ordem de Serviço à vista:"));
    lista(g, "OS_ID_PLANO_CONTA_A_PRAZO", QStringLiteral("Fixa Plano de Contas para Ordem de Serviço à prazo:"));
    flag(g, "UTILIZAR_PLANO_CONTA_FORNEC", QStringLiteral("Utilizar Plano de Contas do Fornecedor"));
}

void TfConfiguracoesGerais::criaGerais()
{
    QWidget* p = tsGerais;
    QGroupBox* g = grupo(p, QString(), 0, 0, 2);
    flag(g, "SALVAR_LOG", QStringLiteral("Gerar Log do  Sistema ?"));
    flag(g, "ABRE_TELA_SEPARADA", QStringLiteral("Abrir as telas separadas ?"));
    // Kept in a member because the constructor hides it when the authorization module is off.
    chkIndAutorizacao = flag(g, "IND_AUTORIZACAO", QStringLiteral("Baixar Contas a pagar somente com Modulo de Autorização ?"));
    flag(g, "UTILIZA_CAIXA_TESOURARIA", QStringLiteral("Empresa utiliza \"Caixa Tesouraria\""));
    flag(g, "CAIXA_CONTROLAR_CX_UNICO", QStringLiteral("Controlar \"Caixa Tesouraria\" com Global ( sem ser individual )"));
    flag(g, "USAR_EMPRESAS_USUARIO", QStringLiteral("Utilizar Empresas liberadas por usuário"));
    flag(g, "UTILIZAR_AUTORIZACAO_PEDIDO", QStringLiteral("Utilizar Modulo de Autorização para o Pedido de Compras?"));

    // The password boxes are built by hand and not through numero(), which keeps them out of
    // vinculos_: nothing from the row is ever loaded into them, and the generic save loop cannot
    // write what was typed. tbtnSalvarClick() handles them on its own.
    auto* gs = new QGroupBox(QStringLiteral("Senha de Liberação Master"), p);
    auto* fs = new QFormLayout(gs);
    edtSenhaMaster = new QLineEdit(gs);
    edtSenhaMaster->setObjectName(QStringLiteral("edtSenhaMaster"));
    edtConfirmaSenha = new QLineEdit(gs);
    edtConfirmaSenha->setObjectName(QStringLiteral("edtConfirmaSenha"));
    for (QLineEdit* e : {edtSenhaMaster, edtConfirmaSenha}) {
        e->setEchoMode(QLineEdit::Password);
        // The same limit is quoted in the hint below the boxes, and both take it from
        // ConfigGerais, so the text follows the constant.
        e->setMaxLength(ConfigGerais::kSenhaMasterMaximo);
        e->setMaximumWidth(220);
    }
    fs->addRow(QStringLiteral("Senha :"), edtSenhaMaster);
    fs->addRow(QStringLiteral("Confirmação :"), edtConfirmaSenha);
    btnValidarSenha = new QPushButton(QStringLiteral("Validar Senha"), gs);
    btnValidarSenha->setObjectName(QStringLiteral("btnValidarSenha"));
    // Has to exist before the constructor writes the first text into it, which is why that happens
    // after criaGerais().
    lblValidacao = new QLabel(gs);
    lblValidacao->setObjectName(QStringLiteral("lblValidacao"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(btnValidarSenha);
    linha->addWidget(lblValidacao, 1);
    fs->addRow(linha);
    fs->addRow(new QLabel(QStringLiteral("De %1 a %2 caracteres").arg(ConfigGerais::kSenhaMasterMinimo).arg(ConfigGerais::kSenhaMasterMaximo), gs));
    connect(btnValidarSenha, &QPushButton::clicked, this, [this] { RunHandler([this] { btnValidarSenhaClick(); }); });
    static_cast<QGridLayout*>(p->layout())->addWidget(gs, 1, 0);

    g = grupo(p, QStringLiteral("Empresa Padrão de SMS"), 1, 1);
    lista(g, "EMPRESA_SMS_PADRAO", QStringLiteral("Selecione a Empresa Padrão"));

    // Kept in a member so that the constructor can show it for the land-lot or real-estate module
    // and hide it otherwise.
    gbIGPM = grupo(p, QStringLiteral("IGP-M"), 2, 0, 2);
    flag(gbIGPM, "IGPM_BLOQUEAR", QStringLiteral("Forçar o Reajuste do IGP-M na tela inicial do sistema."));
    flag(gbIGPM, "VERIFICA_IGPM_BC", QStringLiteral("Verificar IGP-M no WebService do Banco Central ao abrir o Sistema."));
}

void TfConfiguracoesGerais::criaMesas()
{
    // The constructor hides this tab, but the service rate remains bound and keeps passing through
    // load and save like a visible field.
    QGroupBox* g = grupo(tsMesas, QStringLiteral("Pedidos"), 0, 0);
    numero(g, "TAXA_SERVICO", QStringLiteral("Taxa do Serviço (%):"), TTipo::Decimal);
}

// ------------------------------------------------------------------ lists

void TfConfiguracoesGerais::preencheLista(const QString& campo, const std::vector<TItemLista>& itens)
{
    auto* c = qobject_cast<QComboBox*>(Controle(campo));
    if (!c) return;
    // The selection is remembered by its data and not by its position, since the refreshed list
    // may have gained, lost or reordered items.
    const QVariant atual = c->currentData();
    const bool antes = carregando_;
    carregando_ = true;
    c->clear();
    // Position 0 is a blank item whose data is an invalid QVariant. That is how "nothing chosen"
    // is told apart from a real identifier: gravaControles() clears the column when it meets it.
    c->addItem(QString(), QVariant());
    for (const TItemLista& i : itens) {
        c->addItem(i.texto, i.id);
        // The extra text travels with the item under its own role; for the towns,
        // mostraUFMunicipio() reads the state from it.
        c->setItemData(c->count() - 1, i.extra, Qt::UserRole + 1);
    }
    // A choice that is gone from the new list falls back to the blank item. This alone would lose
    // a stored value, so callers run carregaControles() afterwards, which puts it back from the
    // row.
    const int idx = atual.isValid() ? c->findData(atual) : 0;
    c->setCurrentIndex(idx < 0 ? 0 : idx);
    carregando_ = antes;
}

void TfConfiguracoesGerais::reabreListas()
{
    if (!DMClient) return;
    preencheLista(QStringLiteral("CLIENTE_ID_MUNICIPIO_PADRAO"), ListasConfiguracao::Municipios());
    preencheLista(QStringLiteral("CLIENTE_TIPO_PADRAO"), ListasConfiguracao::TiposCliente());
    preencheLista(QStringLiteral("FORNECEDOR_TIPO_PADRAO"), ListasConfiguracao::TiposFornecedor());
    preencheLista(QStringLiteral("CFOPDEVOLUCAO"), ListasConfiguracao::CFOPs());
    // Read once and shared by the seven combos below, which saves repeating the same query for
    // each. The accounts are those of the current company, unlike the other lists, which take no
    // company here.
    const auto plano = ListasConfiguracao::PlanoContas(DMClient->idEmpresa_DM);
    for (const char* c : {"CONTA_RECEBER_ID_PLANO_CONTA", "CONTA_PAGAR_ID_PLANO_CONTA", "CHEQUE_DEV_PG_ID_PLANO_CONTA",
                          "VENDA_A_VISTA_ID_PLANO_CONTA", "VENDA_A_PRAZO_ID_PLANO_CONTA", "ORDEMSERVICO_ID_PLANO_CONTA",
                          "OS_ID_PLANO_CONTA_A_PRAZO"})
        preencheLista(QString::fromLatin1(c), plano);
    preencheLista(QStringLiteral("EMPRESA_SMS_PADRAO"), ListasConfiguracao::EmpresasSMS());
}

void TfConfiguracoesGerais::showEvent(QShowEvent* e)
{
    TfBase::showEvent(e);
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored, and reload nothing. When the program shows the form, the lists are read again so
    // that records added elsewhere appear, and the controls follow because their selection depends
    // on the lists.
    if (!e->spontaneous()) {
        reabreListas();
        carregaControles();
    }
}

void TfConfiguracoesGerais::mostraUFMunicipio()
{
    auto* c = qobject_cast<QComboBox*>(Controle(QStringLiteral("CLIENTE_ID_MUNICIPIO_PADRAO")));
    // The blank item and a value appended by carregaControles() carry no extra text, so the label
    // is emptied for them.
    if (c && lblUFMunicipio) lblUFMunicipio->setText(c->currentData(Qt::UserRole + 1).toString());
}

// ------------------------------------------------------------------ controls and row

void TfConfiguracoesGerais::carregaControles()
{
    TClientDataSet* ds = DataSet();
    // A row being inserted counts as a row even when the dataset reports itself empty; without
    // that, the defaults put in by tbtnAlterarClick() would not be shown. With no row at all,
    // every control is reset to its blank state.
    const bool temLinha = ds && ds->Active() && (!ds->IsEmpty() || ds->State() == TDataSetState::dsInsert);
    carregando_ = true;
    for (const TVinculo& v : vinculos_) {
        TField* f = temLinha ? ds->FindField(v.campo) : nullptr;
        switch (v.tipo) {
        case TTipo::Flag:
            // Anything other than "S", including null and a missing column, shows as unchecked,
            // and is saved as "N" when the column exists.
            static_cast<QCheckBox*>(v.controle)->setChecked(f && f->AsString().trimmed() == QLatin1String("S"));
            break;
        case TTipo::Texto:
            static_cast<QLineEdit*>(v.controle)->setText(f ? f->AsString().trimmed() : QString());
            break;
        case TTipo::Inteiro:
        case TTipo::Decimal:
        case TTipo::Real:
            static_cast<QLineEdit*>(v.controle)->setText(f ? textoNumero(*f) : QString());
            break;
        case TTipo::Lista: {
            auto* c = static_cast<QComboBox*>(v.controle);
            int idx = 0;
            if (f && !f->IsNull()) {
                // Compared as trimmed text, so an identifier matches whatever type the list and
                // the column use: a number 12 in the list matches a column holding "12 ". The
                // search starts at 1 to skip the blank item.
                const QString alvo = f->AsString().trimmed();
                idx = -1;
                for (int i = 1; i < c->count(); ++i)
                    if (c->itemData(i).toString().trimmed() == alvo) { idx = i; break; }
                if (idx < 0) {
                    // A value the list no longer has is kept and shown as it is.
                    c->addItem(f->DataType() == TFieldType::ftString || f->AsInteger() > 0 ? alvo : QString(), f->Value());
                    // The appended item carries the field's own value as its data, so saving
                    // without touching the combo writes the same value back. An identifier of zero
                    // or less gets a blank caption but is kept too.
                    idx = c->count() - 1;
                }
            }
            c->setCurrentIndex(idx);
            break;
        }
        case TTipo::Indice: {
            auto* c = static_cast<QComboBox*>(v.controle);
            // A null or a position outside the list selects the first item: with two choices, a
            // stored 5 shows as item 0.
            const int i = f && !f->IsNull() ? f->AsInteger() : 0;
            c->setCurrentIndex(i >= 0 && i < c->count() ? i : 0);
            break;
        }
        }
    }
    carregando_ = false;
    // Called explicitly because the combo sends no signal when its index stays the same, and the
    // label must match the row in that case as well.
    mostraUFMunicipio();
}

// Needs a dataset already in edit or insert, which tbtnSalvarClick() checks first. It stops at the
// first value it cannot read and returns false; the fields before it have then already been
// written into the open row, where the user can correct and save again or cancel to drop them all.
bool TfConfiguracoesGerais::gravaControles()
{
    TClientDataSet* ds = DataSet();
    for (const TVinculo& v : vinculos_) {
        TField* f = ds->FindField(v.campo);
        // A column the dataset does not have is skipped, so its control has no effect on the save.
        if (!f) continue;
        switch (v.tipo) {
        case TTipo::Flag:
            f->SetAsString(static_cast<QCheckBox*>(v.controle)->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
            break;
        case TTipo::Texto:
            f->SetAsString(static_cast<QLineEdit*>(v.controle)->text().trimmed());
            break;
        case TTipo::Inteiro:
        case TTipo::Decimal:
        case TTipo::Real: {
            auto* e = static_cast<QLineEdit*>(v.controle);
            // Used for the empty test and for the whole-number and double readings; the Money
            // branch reads the text as it was typed.
            const QString t = normalizaDecimal(e->text());
            bool ok = true;
            // An empty numeric box means zero, not null and not an error.
            if (t.isEmpty()) {
                if (v.tipo == TTipo::Decimal) f->SetAsMoney(Money());
                else f->SetValue(0);
            } else if (v.tipo == TTipo::Inteiro) {
                int i = 0;
                ok = TryStrToInt(t, i);
                if (ok) f->SetAsInteger(i);
            } else if (v.tipo == TTipo::Decimal || f->DataType() == TFieldType::ftBCD) {
                Money m;
                QString erro;
                // The number of decimals accepted follows the column's definition and is two when
                // the definition gives none.
                const int casas = f->Def().precision > 0 ? f->Def().precision : 2;
                ok = LeValorDigitado(e->text(), m, casas, &erro);
                if (ok) f->SetAsMoney(m.roundedHalfUp(2));
                else if (LeValorDigitado(e->text(), m, 4)) {
                    // Readable, but with more decimals than the field keeps.
                    BringApplicationToFront();
                    ShowMessage(erro);
                    e->setFocus();
                    return false;
                }
            } else {
                double d = 0;
                ok = TryStrToFloat(t, d);
                if (ok) f->SetAsFloat(d);
            }
            // The message quotes the text as typed and the caption of the field. The tab that
            // holds the box is brought forward before the focus is set, since the error may be on
            // a page the user is not looking at.
            if (!ok) {
                BringApplicationToFront();
                ShowMessage(QStringLiteral("Atenção...\nO valor \"%1\" do campo \"%2\" não é um número válido.")
                                .arg(e->text(), v.legenda.trimmed()));
                for (int i = 0; i < pgcConfiguracoes->count(); ++i)
                    if (pgcConfiguracoes->widget(i)->isAncestorOf(e)) pgcConfiguracoes->setCurrentIndex(i);
                e->setFocus();
                return false;
            }
            break;
        }
        case TTipo::Lista: {
            // The blank item and a null both clear the column. Other values are written according
            // to the column's type: trimmed text for a string column, the item's own value
            // otherwise.
            const QVariant d = static_cast<QComboBox*>(v.controle)->currentData();
            if (!d.isValid() || d.isNull()) f->Clear();
            else if (f->DataType() == TFieldType::ftString) f->SetAsString(d.toString().trimmed());
            else f->SetValue(d);
            break;
        }
        case TTipo::Indice:
            // The position is the stored value, the counterpart of the bounds check in
            // carregaControles().
            f->SetAsInteger(static_cast<QComboBox*>(v.controle)->currentIndex());
            break;
        }
    }
    return true;
}

void TfConfiguracoesGerais::habilitaEdicao(bool editando)
{
    // Every page is read-only until "Alterar" (the pages stay open to look at).
    for (QWidget* p : {tsCadastros, tsCadastroContas, tsCadastroNotas, tsPlanoContas, tsGerais, tsMesas}) p->setEnabled(editando);
}

void TfConfiguracoesGerais::atualizaAcoes()
{
    TClientDataSet* ds = DataSet();
    // Insert counts as editing, because a company without a row goes through it. While editing,
    // leaving and navigating are blocked, so the way out through the buttons is to save or to
    // cancel; with no dataset the form counts as not editing.
    const bool editando = ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert);
    ac_alterar->setEnabled(!editando);
    ac_sair->setEnabled(!editando);
    for (QAction* a : {ac_nav_primeiro, ac_nav_anterior, ac_nav_proximo, ac_nav_ultimo}) a->setEnabled(!editando);
    ac_salvar->setEnabled(editando);
    ac_cancelar->setEnabled(editando);
}

// ------------------------------------------------------------------ actions

void TfConfiguracoesGerais::tbtnAlterarClick()
{
    TClientDataSet* ds = DataSet();
    if (!ds) return;
    habilitaEdicao(true);
    if (!ds->Active()) ConfigGerais::Carrega(DMClient->idEmpresa_DM);
    // An existing row is edited in place. An empty dataset leads to an insert, so the first change
    // made for a company creates its row.
    if (ds->Active() && !ds->IsEmpty()) {
        ds->Edit();
    } else {
        if (!ds->Active()) return;  // the load failed and said why
        // A company without its row: identifier and company from the new-record handler.
        ds->Insert();
        // The defaults go into the row first and the controls are then reloaded from it; otherwise
        // the blank controls would overwrite the defaults at the next save.
        ConfigGerais::AplicaValoresPadrao(*ds);
        carregaControles();
    }
    // Both boxes must start empty, because tbtnSalvarClick() reads two empty boxes as "keep the
    // stored password".
    edtSenhaMaster->clear();
    edtConfirmaSenha->clear();
    atualizaAcoes();
    BringApplicationToFront();
    ShowMessage(QStringLiteral(">>> Pode iniciar as alterações. <<<"));
}

void TfConfiguracoesGerais::btnValidarSenhaClick()
{
    // Compares only the two boxes, trimmed as in the save, so two empty boxes also count as equal.
    // Length and the current password are checked when saving.
    lblValidacao->setText(edtSenhaMaster->text().trimmed() == edtConfirmaSenha->text().trimmed() ? kOk : kInvalida);
}

// Works in two stages. Up to the Post, a refused check returns with the row still in edit and the
// typed values in place, except when another station has already created the row, which discards
// this one. After the Post, a failure undoes the transaction, if there is one, and reopens the row
// for another attempt.
void TfConfiguracoesGerais::tbtnSalvarClick()
{
    TClientDataSet* ds = DataSet();
    // Outside edit and insert there is nothing to save, and writing the controls into the fields
    // would have no open row to go to.
    if (!ds || (ds->State() != TDataSetState::dsEdit && ds->State() != TDataSetState::dsInsert)) return;
    if (!gravaControles()) return;
    // 1. The fixed plan accounts.
    struct Req { const char* campo; const char* msg; };
    // The service-order accounts are absent from this table on purpose of the rule it keeps: just
    // the accounts listed here block a save when blank.
    static const Req req[] = {
        {"CONTA_RECEBER_ID_PLANO_CONTA", "Atenção...\nÉ necessário informar o Plano de Conta - Contas a Receber."},
        {"CONTA_PAGAR_ID_PLANO_CONTA", "Atenção...\nÉ necessário informar o Plano de Conta - Contas a Pagar."},
        {"CHEQUE_DEV_PG_ID_PLANO_CONTA", "Atenção...\nÉ necessário informar o Plano de Conta - Cheque Dev.Pagto."},
        {"VENDA_A_VISTA_ID_PLANO_CONTA", "Atenção...\nÉ necessário informar o Plano de Conta - Vendas À Vista."},
        {"VENDA_A_PRAZO_ID_PLANO_CONTA", "Atenção...\nÉ necessário informar o Plano de Conta - Vendas À Prazo."},
    };
    for (const Req& r : req) {
        TField* f = ds->FindField(QString::fromLatin1(r.campo));
        // A missing column, a null and an identifier of zero or less all count as not informed.
        // The first one found stops the save and brings the plan accounts tab forward.
        if (!f || f->IsNull() || f->AsInteger() <= 0) {
            BringApplicationToFront();
            ShowMessage(QString::fromUtf8(r.msg));
            for (int i = 0; i < pgcConfiguracoes->count(); ++i)
                if (pgcConfiguracoes->widget(i)->isAncestorOf(tsPlanoContas)) pgcConfiguracoes->setCurrentIndex(i);
            return;
        }
    }
    // 2-4. The supervisor password, typed twice.
    const QString senha = edtSenhaMaster->text().trimmed();
    const QString confirma = edtConfirmaSenha->text().trimmed();
    // Returns void, so the checks below can refuse and leave the method in a single return
    // statement. The row stays in edit.
    auto recusa = [this](const QString& msg) {
        lblValidacao->setText(kInvalida);
        ShowMessage(msg);
    };
    // A password already set and neither box typed: the settings are saved keeping it.
    const bool mantem = senha.isEmpty() && confirma.isEmpty()
                        && !ds->FieldByName(QStringLiteral("SENHA_MASTER")).AsString().trimmed().isEmpty();
    // Whether the supervisor password was confirmed in this save (typed as the current one, or
    // asked for its replacement).
    bool confirmada = false;
    if (!mantem) {
        // Reached with an empty password in two cases: just the confirmation was typed, or both
        // boxes are empty and the company has no password stored yet. A first save therefore
        // requires one.
        if (senha.isEmpty()) return recusa(QStringLiteral("Atenção...\nNão é possivel salvar, pois a senha esta em braco."));
        if (confirma.isEmpty())
            return recusa(QStringLiteral("Atenção...\nNão é possivel salvar, pois a senha de confirmação esta em braco."));
        if (senha != confirma)
            return recusa(QStringLiteral(
                "Atenção...\nNão é possivel salvar, pois a confirmação da senha master não é igual a senha master digitada."));
        // A new password (not the one stored, typed again) has at least eight characters and
        // replaces the stored one only once the current one is confirmed.
        if (ConfigGerais::ConfereSenhaMaster(senha)) {
            // Typing the current password again proves that the user knows it, so the log check
            // further down does not ask a second time. The minimum length is not applied here,
            // which lets an older, shorter password go on being used.
            confirmada = true;
        } else {
            if (senha.size() < ConfigGerais::kSenhaMasterMinimo)
                return recusa(QStringLiteral("Atenção...\nNão é possivel salvar, pois a senha master deve ter no mínimo %1 caracteres.")
                                  .arg(ConfigGerais::kSenhaMasterMinimo));
            // With no password defined there is nothing to confirm, and the new one is accepted as
            // typed. confirmada then stays false.
            if (ConfigGerais::SenhaMasterDefinida()) {
                BringApplicationToFront();
                ShowMessage(QStringLiteral("Atenção...\nPara trocar a Senha Master, confirme a senha atual."));
                if (!ConfigGerais::PedeSenhaMaster())
                    return recusa(QStringLiteral("Atenção...\nA Senha Master atual não foi confirmada: a nova senha não foi gravada."));
                confirmada = true;
            }
        }
    }
    // The audit log is switched on or off only with the supervisor password (of a company that
    // has one), and the switch itself goes into the log, whatever the new setting.
    TField* fLog = ds->FindField(QStringLiteral("SALVAR_LOG"));
    // Both sides are reduced to "is it S", so a null that becomes "N" is not a change, while "N"
    // to "S" is. A new row never counts, since it has no earlier setting to compare with.
    const bool mudouLog = ds->State() == TDataSetState::dsEdit && fLog
                          && (fLog->OldValue().toString().trimmed() == QLatin1String("S"))
                                 != (fLog->AsString().trimmed() == QLatin1String("S"));
    // Skipped when the password was already confirmed above, so one save asks for it at most once.
    if (mudouLog && !confirmada && ConfigGerais::SenhaMasterDefinida()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nPara ligar ou desligar o Log do Sistema, confirme a Senha Master."));
        if (!ConfigGerais::PedeSenhaMaster())
            return recusa(QStringLiteral("Atenção...\nA Senha Master não foi confirmada: as configurações não foram gravadas."));
    }
    // A company holds one row: the first one, saved by another station while this one filled
    // its own, is the company's, and this one is not written over it.
    if (ds->State() == TDataSetState::dsInsert) {
        const int empresa = DMClient->idEmpresa_DM;
        const QVariant jaTem = DMClient->ConsultaValor(
            QStringLiteral("select count(*) from CONFIGURACOES_GERAIS where ID_EMPRESA = ?"), {empresa},
            QStringLiteral("Seleciona Configurações Gerais Empresa..."));
        // An invalid result means the count could not be read. It stops the save as well, because
        // inserting without knowing could give the company a second row.
        if (!jaTem.isValid() || jaTem.toInt() > 0) {
            ds->Cancel();
            // Cancel() drops the row being inserted; changes still pending in the change log have
            // to be dropped separately, or they would go out with a later update.
            if (ds->HasChanges()) ds->CancelUpdates();
            edtSenhaMaster->clear();
            edtConfirmaSenha->clear();
            // Reloaded only when the count could be read. After a failed query the form just
            // returns to its read-only state, without the message about the other station.
            if (jaTem.isValid()) ConfigGerais::Carrega(empresa);
            habilitaEdicao(false);
            carregaControles();
            atualizaAcoes();
            if (jaTem.isValid()) {
                BringApplicationToFront();
                ShowMessage(QStringLiteral("Atenção...\nOutra estação já gravou as Configurações Gerais desta empresa: "
                                           "elas foram recarregadas e nada foi gravado.\nClique em Alterar e repita as alterações."));
            }
            return;
        }
    }
    // 5. The digest, never the password.
    lblValidacao->setText(kOk);
    // Left untouched when both boxes were empty, so the stored digest survives. Otherwise the
    // digest of the typed password is written, even when it is the current one typed again.
    if (!mantem) ds->FieldByName(QStringLiteral("SENHA_MASTER")).SetAsString(ConfigGerais::DigestSenhaMaster(senha));
    ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    // Built before the Post, while the row still holds the edit in progress, and after DATA_ALT is
    // set. It stays empty when the log switch did not change.
    const QString textoLog = mudouLog ? QStringLiteral("Campo Alterados: ") + TextoLogCamposAlterados(*ds) : QString();
    // 6. Apply; the reconcile handler tells what failed. The log's switch is saved together
    // with its audit row, in one transaction.
    ds->Post();
    // Declared outside the try so that the catch can still roll it back. It stays empty when the
    // log switch did not change, and the update then goes out without a transaction opened here.
    std::optional<TTransacao> transacao;
    // Taken after the Post and before the apply. If the update succeeds but the audit row or the
    // commit fails, the database goes back while the dataset already regards the change as sent;
    // restoring this copy makes it pending again.
    const TClientDataSet::ChangeLogState antes = ds->SaveChangeLog();
    try {
        // Opened before the update, so that the settings row and its audit row are undone together
        // if either one fails.
        if (mudouLog) transacao.emplace(DMServer);
        bool gravou = ds->ApplyUpdates(0) == 0;
        if (gravou && mudouLog) {
            GravaLogDaChaveDoLog(DMClient->IDUsuario, QStringLiteral("U"), TabelaLog(*ds), Clock::Now(), textoLog);
            transacao->Commit();
        }
        if (!gravou) {
            if (transacao) transacao->Rollback();
            // The Post closed the row, so it is opened again to let the user correct it. The pages
            // are still enabled and the typed passwords are kept, so saving can simply be
            // repeated.
            ds->Edit();
            atualizaAcoes();
            return;
        }
    } catch (const EKorva& e) {
        // The rollback comes first, then the change log is restored to match the database, and
        // only after that is the row reopened for editing.
        if (transacao) transacao->Rollback();
        ds->RestoreChangeLog(antes);
        if (ds->Active() && !ds->IsEmpty()) ds->Edit();
        atualizaAcoes();
        TDMClientBase::MostraErroSQL(QStringLiteral("Salvar"), e.message());
        return;
    }
    // Reached only after a successful update, so the company recorded in the data module is one
    // whose row has been stored.
    DMClient->idEmpresaConfigGerais = DMClient->idEmpresa_DM;
    edtSenhaMaster->clear();
    edtConfirmaSenha->clear();
    // 7. Done.
    habilitaEdicao(false);
    atualizaAcoes();
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Informações salvas com sucesso !!!"));
}

void TfConfiguracoesGerais::tbtnCancelarClick()
{
    TClientDataSet* ds = DataSet();
    if (ds && ds->Active()) {
        // Two layers may need undoing: Cancel() drops the edit in progress, and CancelUpdates()
        // drops a change posted by an earlier save that failed to apply. Cancel() alone would
        // leave that posted change in the shared dataset.
        if (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert) ds->Cancel();
        if (ds->HasChanges()) ds->CancelUpdates();
    }
    edtSenhaMaster->clear();
    edtConfirmaSenha->clear();
    habilitaEdicao(false);
    // The row is back to its stored values by now, and the controls are reloaded from it to
    // replace what was typed.
    carregaControles();
    atualizaAcoes();
}

void TfConfiguracoesGerais::closeEvent(QCloseEvent* e)
{
    // An edit left open would be read by the other modules: it goes with the form.
    TClientDataSet* ds = DataSet();
    // HasChanges() also catches a row that is back in browse but holds a posted change not yet
    // applied. With nothing pending, the form closes without touching the dataset.
    if (ds && ds->Active() && (ds->State() != TDataSetState::dsBrowse || ds->HasChanges())) tbtnCancelarClick();
    TfBase::closeEvent(e);
}
