// The bank-slip model: the component TZUZuBoleto with its bank dispatcher, its payee
// (TZUZuCedente) and its list of titles (TZUZuTitulo, one slip each).
//
// Properties that are stored unchanged are public members. Properties whose
// assignment pads, validates or recomputes something are reached through a getter
// of the property's name and a set... function. The setters of the payee and of
// the titles read the widths and accepted codes of the bank chosen at the moment of
// the assignment: set Banco->setTipoCobranca first, then the payee, then the titles
// (the wallet before the nosso número).
//
// Dates are QDate; a null date means "not set". Amounts are Money.
#pragma once

#include <memory>
#include <vector>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "bankslips/ZUZuBanco.h"
#include "bankslips/ZUZuBoletoTypes.h"
#include "bankslips/ZUZuUtil.h"
#include "platform/Money.h"

class QIODevice;
class TZUZuBoleto;
class TZUZuBoletoFCClass;
class TZUZuMail;
class TZUZuTitulo;

class TZUZuSacadoAvalista {
public:
    TZUZuPessoa Pessoa = pFisica;
    QString NomeAvalista, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email, Fone, InscricaoNr;
};

class TZUZuSacado {
public:
    TZUZuPessoa Pessoa = pFisica;
    TZUZuSacadoAvalista SacadoAvalista;
    QString NomeSacado, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email, Fone;

    // The guarantor's name.
    QString Avalista() const { return SacadoAvalista.NomeAvalista; }
    void setAvalista(const QString& v)
    {
        if (v != SacadoAvalista.NomeAvalista)
            SacadoAvalista.NomeAvalista = v;
    }
};

class TZUZuTituloLiquidacao {
public:
    int Banco = 0;
    QString Agencia, Origem, FormaPagto;
};

class TZUZuOcorrencia {
public:
    explicit TZUZuOcorrencia(TZUZuTitulo* owner) : fTitulo(owner) {}
    TZUZuTipoOcorrencia Tipo = toRemessaRegistrar;
    // The bank's code and text for Tipo, from the layout of the title's component. A code
    // read from a return file that the layout's table does not list keeps its number and
    // says it is unknown, instead of taking the text of another code.
    QString CodigoBanco() const;
    QString Descricao() const;
    // The occurrence of a return line: the code the bank wrote, turned into its type by
    // the layout's table.
    void LerCodigo(int codigo);

private:
    // True when the type came from a code the layout's table does not list.
    bool CodigoDesconhecido() const;
    TZUZuTitulo* fTitulo;
    int fCodigoLido = -1;  // the code read from a return file; -1 when not read from one
};

class TZUZuTitulo {
public:
    explicit TZUZuTitulo(TZUZuBoleto* AOwner);
    TZUZuTitulo(const TZUZuTitulo&) = delete;
    TZUZuTitulo& operator=(const TZUZuTitulo&) = delete;

    TZUZuBoleto* ZUZuBoleto() const { return fZUZuBoleto; }

    QString LocalPagamento;
    // The payment place a bank account gives its slips; an account without a text of its own
    // leaves the bank's own place, which a slip always shows.
    void DefinirLocalPagamento(const QString& daConta);
    QDate DataDocumento;
    QString NumeroDocumento;
    QString EspecieDoc = QStringLiteral("DM");
    TZUZuAceiteTitulo Aceite = atNao;
    QDate DataProcessamento;
    QString UsoBanco;
    QString EspecieMod;
    Money ValorDocumento;
    QStringList Mensagem;
    QStringList Informativo;
    QString Instrucao1, Instrucao2, Instrucao3;
    TZUZuSacado Sacado;
    QString CodigoLiquidacao, CodigoLiquidacaoDescricao;
    TZUZuOcorrencia OcorrenciaOriginal;
    TZUZuTipoDesconto TipoDesconto = tdNaoConcederDesconto;
    TZUZuTipoDesconto TipoDesconto2 = tdNaoConcederDesconto;
    QStringList MotivoRejeicaoComando, DescricaoMotivoRejeicaoComando;
    QDate DataOcorrencia, DataCredito, DataAbatimento, DataDesconto, DataDesconto2, DataMoraJuros, DataMulta,
        DataLimitePagto;
    Money ValorDespesaCobranca, ValorAbatimento, ValorDesconto, ValorDesconto2, ValorMoraJuros, ValorIOF,
        ValorOutrasDespesas, ValorOutrosCreditos, ValorPago, ValorRecebido;
    QString Referencia, Versao;
    QString SeuNumero;
    // A percentage of the face value, or an amount when MultaValorFixo is true.
    double PercentualMulta = 0;
    bool MultaValorFixo = false;
    Money ValorDescontoAntDia;
    QString TextoLivre;
    TZUZuTipoImpressao TipoImpressao = tipNormal;
    TZUZuTituloLiquidacao Liquidacao;
    TZUZuCaracTitulo CaracTitulo = tcSimples;
    TZUZuCarteiraEnvio CarteiraEnvio = tceCedente;
    TZUZuCodigoDesconto CodigoDesconto = cdSemDesconto;
    TZUZuCodigoJuros CodigoMoraJuros = cjValorDia;
    TZUZuCodigoMulta CodigoMulta = cmValorFixo;
    TZUZuCodigoNegativacao CodigoNegativacao = cnNenhum;

    // The first day interest is charged: DataMoraJuros, or the day after it when it is the
    // due date (a title paid on its due date owes none). Unset when DataMoraJuros is.
    QDate InicioJuros() const { return DataMoraJuros.isValid() && DataMoraJuros == fVencimento ? DataMoraJuros.addDays(1) : DataMoraJuros; }

    // Properties with rules.
    const QDate& Vencimento() const { return fVencimento; }
    void setVencimento(const QDate& v);
    const QDate& DataProtesto() const { return fDataProtesto; }
    void setDataProtesto(const QDate& v);
    int DiasDeProtesto() const { return fDiasDeProtesto; }
    void setDiasDeProtesto(int v);
    // Refuses, in words, a protest term of `dias` longer than the `maximo` a bank takes
    // (no limit when `maximo` is 0).
    static void ExigirPrazoProtesto(int dias, int maximo);
    // The write-off date: a term after the due date longer than the bank's records hold is
    // refused in words, and the title keeps the date it had. A return's write-off date is the
    // bank's own and is kept as read (setDataBaixaRetorno).
    const QDate& DataBaixa() const { return fDataBaixa; }
    void setDataBaixa(const QDate& v);
    void setDataBaixaRetorno(const QDate& v) { fDataBaixa = v; }
    // Refuses, in words, a write-off term of `dias` longer than the `maximo` a bank takes
    // (no limit when `maximo` is 0).
    static void ExigirPrazoBaixa(int dias, int maximo);
    TZUZuTipoDiasIntrucao TipoDiasProtesto() const { return fTipoDiasProtesto; }
    void setTipoDiasProtesto(TZUZuTipoDiasIntrucao v);
    const QString& NossoNumero() const { return fNossoNumero; }
    void setNossoNumero(const QString& v);
    const QString& Carteira() const { return fCarteira; }
    void setCarteira(const QString& v);
    const QString& CodigoMora() const { return fCodigoMora; }
    void setCodigoMora(const QString& v);
    const QString& CodigoGeracao() const { return fCodigoGeracao; }
    void setCodigoGeracao(const QString& v);
    int Parcela() const { return fParcela; }
    void setParcela(int v);
    int TotalParcelas() const { return fTotalParcelas; }
    void setTotalParcelas(int v);

    // The title's position in the list that holds it; -1 while it is in none.
    int IndiceNaLista() const { return fIndiceNaLista; }

private:
    friend class TListadeBoletos;
    void AtualizarDadosProtesto();
    // Refuses a protest term longer than the bank takes, back to the values before the change.
    void ConferirPrazoProtesto(const QDate& dataAntes, int diasAntes);
    bool ImpressoEmCarne() const;

    TZUZuBoleto* fZUZuBoleto;
    QDate fVencimento;
    QDate fDataProtesto;
    QDate fDataBaixa;
    int fDiasDeProtesto = 0;
    TZUZuTipoDiasIntrucao fTipoDiasProtesto = diCorridos;
    QString fNossoNumero;
    QString fCarteira;
    QString fCodigoMora;
    QString fCodigoGeracao = QStringLiteral("2");
    int fParcela = 0;
    int fTotalParcelas = 0;
    int fIndiceNaLista = -1;  // kept by the list: a title's position is found without a search
};

// The titles of a batch; the list owns them. Titles made by the list itself (Criar: a
// return file makes thousands) live in blocks of its own, so that reading a file costs a
// few large allocations rather than one per title.
class TListadeBoletos {
public:
    TListadeBoletos() = default;
    TListadeBoletos(const TListadeBoletos&) = delete;
    TListadeBoletos& operator=(const TListadeBoletos&) = delete;
    ~TListadeBoletos();

    int Add(TZUZuTitulo* titulo);  // takes ownership of a title made with new; returns the index
    TZUZuTitulo* Criar(TZUZuBoleto* dono);  // a new title at the end of the list
    // Raises the list's index error outside 0 .. Count() - 1.
    TZUZuTitulo* GetTitulo(int index) const;
    TZUZuTitulo* operator[](int index) const { return GetTitulo(index); }
    int Count() const { return int(fItens.size()); }
    // The position of a title of this list; -1 for a title of another list or of none.
    int IndiceDe(const TZUZuTitulo* titulo) const;
    void Clear();  // keeps the blocks for the next reading

    auto begin() const { return fItens.begin(); }
    auto end() const { return fItens.end(); }

private:
    // Destroys a title; frees it only when it was made with new.
    struct Apagador {
        bool doBloco = false;
        void operator()(TZUZuTitulo* t) const;
    };
    static constexpr int kTitulosPorBloco = 32;
    std::vector<void*> fBlocos;
    int fBloco = -1;                        // the block in use
    int fUsadosNoBloco = kTitulosPorBloco;  // of the block in use
    std::vector<std::unique_ptr<TZUZuTitulo, Apagador>> fItens;
};

class TZUZuCedente {
public:
    explicit TZUZuCedente(TZUZuBoleto* AOwner) : fZUZuBoleto(AOwner) {}
    TZUZuCedente(const TZUZuCedente&) = delete;
    TZUZuCedente& operator=(const TZUZuCedente&) = delete;

    TZUZuBoleto* ZUZuBoleto() const { return fZUZuBoleto; }

    QString Nome, CodigoCedente, CodigoTransmissao, AgenciaDigito, ContaDigito, Modalidade, Convenio;
    TZUZuTipoCarteira TipoCarteira = tctSimples;
    TZUZuResponEmissao ResponEmissao = tbCliEmite;
    TZUZuCaracTitulo CaracTitulo = tcSimples;
    QString Logradouro, NumeroRes, Complemento, Bairro, Cidade, UF, CEP, Telefone;
    // Document-kind code written by CNAB 240 layouts (1 or 2).
    uint8_t TipoDocumento = 0;

    // Validated as CNPJ or CPF by TipoInscricao and stored in its display form.
    const QString& CNPJCPF() const { return fCNPJCPF; }
    void setCNPJCPF(const QString& v);
    // Padded to the bank's widths when they read as a non-zero integer.
    const QString& Agencia() const { return fAgencia; }
    void setAgencia(const QString& v);
    const QString& Conta() const { return fConta; }
    void setConta(const QString& v);
    TZUZuPessoaCedente TipoInscricao() const { return fTipoInscricao; }
    void setTipoInscricao(TZUZuPessoaCedente v) { fTipoInscricao = v; }

private:
    TZUZuBoleto* fZUZuBoleto;
    QString fCNPJCPF, fAgencia, fConta;
    TZUZuPessoaCedente fTipoInscricao = pJuridica;
};

struct TZUZuOcorrenciaRemessa {
    TZUZuTipoOcorrencia Tipo;
    QString Descricao;
};
using TZUZuOcorrenciasRemessa = std::vector<TZUZuOcorrenciaRemessa>;

class TZUZuBoleto : public QObject {
public:
    explicit TZUZuBoleto(QObject* AOwner = nullptr);
    ~TZUZuBoleto() override;

    TZUZuBanco* Banco() const { return fBanco.get(); }
    TZUZuCedente* Cedente() const { return fCedente.get(); }
    TListadeBoletos& ListadeBoletos() { return fListadeBoletos; }
    const TListadeBoletos& ListadeBoletos() const { return fListadeBoletos; }

    QString NomeArqRemessa;
    QString DirArqRemessa;
    QString NomeArqRetorno;
    QString DirArqRetorno;
    int NumeroArquivo = 0;
    QDate DataArquivo;
    QDate DataCreditoLanc;
    bool LeCedenteRetorno = false;
    // True while a return file is read: the payee's agency and account and a title's wallet
    // take what the bank's file says, as it says it, whatever this model's widths.
    bool LendoRetorno() const { return fLendoRetorno; }
    TZUZuLayoutRemessa LayoutRemessa = c400;
    bool ImprimirMensagemPadrao = true;
    bool Homologacao = false;
    QString About() const { return QStringLiteral("ZUZuBoleto Ver: 0.0.246"); }

    // The attached slip printer and e-mail component (not owned; cleared when freed).
    TZUZuBoletoFCClass* ZUZuBoletoFC() const;
    void setZUZuBoletoFC(TZUZuBoletoFCClass* AValue);
    TZUZuMail* MAIL() const;
    void setMAIL(TZUZuMail* AValue);

    TZUZuTitulo* CriarTituloNaLista();

    // Remittance and return files.
    QString GerarRemessa(int NumeroRemessa);
    void LerRetorno(QIODevice* AStream = nullptr);
    void ChecarDadosObrigatorios();
    TZUZuTipoCobranca GetTipoCobranca(int NumeroBanco) const;
    TZUZuOcorrenciasRemessa GetOcorrenciasRemessa() const;

    // INI exchange.
    bool LerArqIni(const QString& AIniBoletos);
    void GravarArqIni(const QString& DirIniRetorno, const QString& NomeArquivo);

    // Printing.
    void Imprimir();
    void GerarPDF();
    void GerarHTML();
    void GerarJPG();
    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                     bool EnviaPDF = true, const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr);
    void AdicionarMensagensPadroes(TZUZuTitulo* Titulo, QStringList& AStringList) const;

private:
    void ExigirImpressora() const;

    TListadeBoletos fListadeBoletos;
    bool fLendoRetorno = false;
    std::unique_ptr<TZUZuBanco> fBanco;
    std::unique_ptr<TZUZuCedente> fCedente;
    QPointer<TZUZuBoletoFCClass> fZUZuBoletoFC;
    QPointer<TZUZuMail> fMAIL;
};
