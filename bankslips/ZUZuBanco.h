// The bank dispatcher TZUZuBanco and the base of every bank layout, TZUZuBancoClass.
//
// A TZUZuBoleto owns one dispatcher; the dispatcher owns the layout of the chosen
// collection type (TipoCobranca) and forwards every bank operation to it. A layout
// overrides the virtual operations that its bank needs; the others keep the base
// behaviour below. A layout that overrides one form of CodMotivoRejeicaoToDescricao
// brings the other in with `using TZUZuBancoClass::CodMotivoRejeicaoToDescricao;`.
//
// Records: a layout builds every CNAB record with RegistroCnab(240 or 400, name)
// (ZUZuUtil.h, on platform/FixedRecord.h), giving each field its position and width
// from the bank's table; a value that does not fit raises instead of shifting the
// line. CNAB 400 records go into the remittance with AdicionarRegistro; CNAB 240
// operations return their records joined by CR LF. GerarRemessa refuses to write a
// file in which any line is not exactly of the layout's width.
#pragma once

#include <memory>
#include <QDate>
#include <QString>
#include <QStringList>

#include "bankslips/ZUZuBoletoTypes.h"
#include "bankslips/ZUZuCalcDigito.h"

class TZUZuBoleto;
class TZUZuBanco;
class TZUZuCedente;
class TZUZuTitulo;

class TZUZuBancoClass {
public:
    explicit TZUZuBancoClass(TZUZuBanco* AOwner);
    virtual ~TZUZuBancoClass();
    TZUZuBancoClass(const TZUZuBancoClass&) = delete;
    TZUZuBancoClass& operator=(const TZUZuBancoClass&) = delete;

    TZUZuBanco* ZUZuBanco() const { return fpAOwner; }
    int Numero() const { return fpNumero; }
    int Digito() const { return fpDigito; }
    const QString& Nome() const { return fpNome; }
    TZUZuCalcDigito& Modulo() { return fpModulo; }
    int TamanhoMaximoNossoNum() const { return fpTamanhoMaximoNossoNum; }
    int TamanhoAgencia() const { return fpTamanhoAgencia; }
    int TamanhoConta() const { return fpTamanhoConta; }
    int TamanhoCarteira() const { return fpTamanhoCarteira; }
    // The longest protest term, in days, the layout's records hold.
    int DiasMaximosProtesto() const { return fpDiasMaximosProtesto; }
    // The longest write-off (baixa/devolução) term, in days, the records of the component's
    // remittance layout hold; 0 where they write none.
    int DiasMaximosBaixa() const;
    QStringList& OrientacoesBanco() { return fpOrientacoesBanco; }
    const QString& CodigosMoraAceitos() const { return fpCodigosMoraAceitos; }
    const QString& CodigosGeracaoAceitos() const { return fpCodigosGeracaoAceitos; }
    int NumeroCorrespondente() const { return fpNumeroCorrespondente; }
    int LayoutVersaoArquivo() const { return fpLayoutVersaoArquivo; }
    int LayoutVersaoLote() const { return fpLayoutVersaoLote; }
    // The default local of payment, from slot GetLocalPagamento.
    QString LocalPagamento() { return GetLocalPagamento(); }

    // Written through the dispatcher; they last until TipoCobranca changes.
    void setTamanhoMaximoNossoNum(int v) { fpTamanhoMaximoNossoNum = v; }
    void setLayoutVersaoArquivo(int v) { fpLayoutVersaoArquivo = v; }
    void setLayoutVersaoLote(int v) { fpLayoutVersaoLote = v; }

    // Virtual operations, in slot order.
    virtual QString GetLocalPagamento();
    virtual QString MontarFatorVencimento(const QDate& DataVencimento);
    virtual QString CalcularDigitoBarras(const QString& CodigoBarras);
    virtual QString CalcularDigitoVerificador(TZUZuTitulo* ZUZuTitulo);
    virtual int CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero = QString(),
                                             const QString& Convenio = QString());
    virtual QString TipoDescontoToString(TZUZuTipoDesconto AValue);
    virtual QString TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia);
    virtual TZUZuTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia);
    virtual QString TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia);
    virtual QString CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, int CodMotivo);
    virtual QString CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, const QString& CodMotivo);
    virtual TZUZuTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia);
    virtual QString TipoOcorrenciaToCodRemessa(TZUZuTipoOcorrencia TipoOcorrencia);
    virtual QString MontarCodigoBarras(TZUZuTitulo* ZUZuTitulo);
    virtual QString MontarCampoNossoNumero(TZUZuTitulo* ZUZuTitulo);
    virtual QString MontarLinhaDigitavel(const QString& CodigoBarras, TZUZuTitulo* ZUZuTitulo);
    virtual QString MontarCampoCodigoCedente(TZUZuTitulo* ZUZuTitulo);
    virtual QString MontarCampoCarteira(TZUZuTitulo* ZUZuTitulo);
    virtual void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa);
    virtual QString GerarRegistroHeader240(int NumeroRemessa);
    virtual void GerarRegistroTransacao400(TZUZuTitulo* ZUZuTitulo, QStringList& ARemessa);
    virtual QString GerarRegistroTransacao240(TZUZuTitulo* ZUZuTitulo);
    virtual void GerarRegistroTrailler400(QStringList& ARemessa);
    virtual QString GerarRegistroTrailler240(QStringList& ARemessa);
    virtual void LerRetorno400(QStringList& ARetorno);
    virtual void LerRetorno240(QStringList& ARetorno);
    virtual QString CalcularNomeArquivoRemessa();
    virtual bool ValidarDadosRetorno(const QString& AAgencia, const QString& AContaCedente,
                                     const QString& ACNPJCPF = QString(), bool AValidaCodCedente = false);

    // The width a remittance line must have (`numeroLinha` counts from 1): the width of
    // the file form (240 or 400) unless the bank's own file has lines of other widths.
    virtual int LarguraRegistroRemessa(int numeroLinha, int larguraDoLayout) const;

    // The nosso número a title read from a return file was registered with, by which it is
    // found among the titles sent: the title's own unless the bank returns it with more (its
    // check digit, for one).
    virtual QString NossoNumeroRegistrado(TZUZuTitulo* ZUZuTitulo);

protected:
    // Raises "Função <name> não implementada  para o banco <Nome>" with the lines that follow it.
    [[noreturn]] void ErroFuncaoNaoImplementada(const QString& NomeFuncao) const;

    // What the layouts work on.
    TZUZuBoleto* ZUZuBoleto() const;
    TZUZuCedente* Cedente() const;
    // Appends a CNAB 400 record to the remittance: a record holding CR LF becomes
    // several lines; with `maiusculas` accents are removed and the letters made upper
    // case (TextoRemessa), as the banks take plain upper-case ASCII.
    static void AdicionarRegistro(QStringList& ARemessa, const QString& registro, bool maiusculas = true);

    TZUZuBanco* fpAOwner;
    int fpNumero = 0;
    int fpDigito = 0;
    QString fpNome;
    TZUZuCalcDigito fpModulo;
    int fpTamanhoMaximoNossoNum = 10;
    int fpTamanhoAgencia = 4;
    int fpTamanhoConta = 10;
    int fpTamanhoCarteira = 0;
    // The protest term of the CNAB records, 400 and 240, has two digits.
    int fpDiasMaximosProtesto = 99;
    // The write-off days of the CNAB 400 and CNAB 240 records (0: the records carry none).
    int fpDiasMaximosBaixa400 = 0;
    int fpDiasMaximosBaixa240 = 0;
    QStringList fpOrientacoesBanco;
    QString fpCodigosMoraAceitos;
    QString fpCodigosGeracaoAceitos;
    int fpNumeroCorrespondente = 0;
    int fpLayoutVersaoArquivo = 0;
    int fpLayoutVersaoLote = 0;
};

class TZUZuBanco {
public:
    // Raises "Aowner deve ser do tipo TZUZuBoleto" without an owning component.
    explicit TZUZuBanco(TZUZuBoleto* AOwner);
    ~TZUZuBanco();
    TZUZuBanco(const TZUZuBanco&) = delete;
    TZUZuBanco& operator=(const TZUZuBanco&) = delete;

    TZUZuBoleto* ZUZuBoleto() const { return fZUZuBoleto; }
    TZUZuBancoClass* BancoClass() const { return fBancoClass.get(); }

    TZUZuTipoCobranca TipoCobranca() const { return fTipoCobranca; }
    // Frees the current layout and creates the layout of the value.
    void setTipoCobranca(TZUZuTipoCobranca AValue);

    int Numero() const { return fBancoClass->Numero(); }
    int Digito() const { return fBancoClass->Digito(); }
    QString Nome() const { return fBancoClass->Nome(); }
    int NumeroCorrespondente() const { return fBancoClass->NumeroCorrespondente(); }
    // These four come only from TipoCobranca; assigning them has no effect.
    void setNumero(int) {}
    void setDigito(int) {}
    void setNome(const QString&) {}
    void setNumeroCorrespondente(int) {}

    int TamanhoMaximoNossoNum() const { return fBancoClass->TamanhoMaximoNossoNum(); }
    void setTamanhoMaximoNossoNum(int v) { fBancoClass->setTamanhoMaximoNossoNum(v); }
    int LayoutVersaoArquivo() const { return fBancoClass->LayoutVersaoArquivo(); }
    void setLayoutVersaoArquivo(int v) { fBancoClass->setLayoutVersaoArquivo(v); }
    int LayoutVersaoLote() const { return fBancoClass->LayoutVersaoLote(); }
    void setLayoutVersaoLote(int v) { fBancoClass->setLayoutVersaoLote(v); }
    const QStringList& OrientacoesBanco() const { return fBancoClass->OrientacoesBanco(); }
    void setOrientacoesBanco(const QStringList& linhas) { fBancoClass->OrientacoesBanco() = linhas; }
    int TamanhoAgencia() const { return fBancoClass->TamanhoAgencia(); }
    int TamanhoConta() const { return fBancoClass->TamanhoConta(); }
    int TamanhoCarteira() const { return fBancoClass->TamanhoCarteira(); }
    int DiasMaximosProtesto() const { return fBancoClass->DiasMaximosProtesto(); }
    int DiasMaximosBaixa() const { return fBancoClass->DiasMaximosBaixa(); }
    QString CodigosMoraAceitos() const { return fBancoClass->CodigosMoraAceitos(); }
    QString CodigosGeracaoAceitos() const { return fBancoClass->CodigosGeracaoAceitos(); }

    // The first read keeps the layout's default until TipoCobranca changes or a text is set.
    QString LocalPagamento();
    void setLocalPagamento(const QString& AValue);

    // Forwarded to the current layout.
    QString TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia t) { return fBancoClass->TipoOcorrenciaToDescricao(t); }
    TZUZuTipoOcorrencia CodOcorrenciaToTipo(int c) { return fBancoClass->CodOcorrenciaToTipo(c); }
    QString TipoOCorrenciaToCod(TZUZuTipoOcorrencia t) { return fBancoClass->TipoOCorrenciaToCod(t); }
    QString CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia t, int c) { return fBancoClass->CodMotivoRejeicaoToDescricao(t, c); }
    TZUZuTipoOcorrencia CodOcorrenciaToTipoRemessa(int c) { return fBancoClass->CodOcorrenciaToTipoRemessa(c); }
    QString TipoOcorrenciaToCodRemessa(TZUZuTipoOcorrencia t) { return fBancoClass->TipoOcorrenciaToCodRemessa(t); }
    QString CalcularDigitoVerificador(TZUZuTitulo* t) { return fBancoClass->CalcularDigitoVerificador(t); }
    int CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero = QString(),
                                     const QString& Convenio = QString())
    { return fBancoClass->CalcularTamMaximoNossoNumero(Carteira, NossoNumero, Convenio); }
    QString MontarCampoCarteira(TZUZuTitulo* t) { return fBancoClass->MontarCampoCarteira(t); }
    QString MontarCampoCodigoCedente(TZUZuTitulo* t) { return fBancoClass->MontarCampoCodigoCedente(t); }
    QString MontarCampoNossoNumero(TZUZuTitulo* t) { return fBancoClass->MontarCampoNossoNumero(t); }
    QString NossoNumeroRegistrado(TZUZuTitulo* t) { return fBancoClass->NossoNumeroRegistrado(t); }
    QString MontarCodigoBarras(TZUZuTitulo* t) { return fBancoClass->MontarCodigoBarras(t); }
    QString MontarLinhaDigitavel(const QString& cb, TZUZuTitulo* t) { return fBancoClass->MontarLinhaDigitavel(cb, t); }
    void GerarRegistroHeader400(int n, QStringList& l) { fBancoClass->GerarRegistroHeader400(n, l); }
    QString GerarRegistroHeader240(int n) { return fBancoClass->GerarRegistroHeader240(n); }
    void GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& l) { fBancoClass->GerarRegistroTransacao400(t, l); }
    QString GerarRegistroTransacao240(TZUZuTitulo* t) { return fBancoClass->GerarRegistroTransacao240(t); }
    void GerarRegistroTrailler400(QStringList& l) { fBancoClass->GerarRegistroTrailler400(l); }
    QString GerarRegistroTrailler240(QStringList& l) { return fBancoClass->GerarRegistroTrailler240(l); }
    void LerRetorno400(QStringList& l) { fBancoClass->LerRetorno400(l); }
    void LerRetorno240(QStringList& l) { fBancoClass->LerRetorno240(l); }
    QString CalcularNomeArquivoRemessa() { return fBancoClass->CalcularNomeArquivoRemessa(); }
    bool ValidarDadosRetorno(const QString& AAgencia, const QString& AContaCedente, const QString& ACNPJCPF = QString(),
                             bool AValidaCodCedente = false)
    { return fBancoClass->ValidarDadosRetorno(AAgencia, AContaCedente, ACNPJCPF, AValidaCodCedente); }

    // Puts a layout built outside the factory in place of the current one, keeping
    // TipoCobranca (a layout under development, tests, measurements).
    void InstalarBancoClass(std::unique_ptr<TZUZuBancoClass> layout);

private:
    TZUZuBoleto* fZUZuBoleto;
    TZUZuTipoCobranca fTipoCobranca = cobNenhum;
    std::unique_ptr<TZUZuBancoClass> fBancoClass;
    QString fLocalPagamento;
};

// The layout of a collection type (the base layout for cobNenhum); defined with the layouts.
std::unique_ptr<TZUZuBancoClass> CriarBancoClass(TZUZuTipoCobranca tipo, TZUZuBanco* AOwner);
