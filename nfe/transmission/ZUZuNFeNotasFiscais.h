// The NF-e component's documents: each NotaFiscal holds one NF-e or NFC-e model with the
// writer and reader bound to it, the last XML generated or loaded, the signed XML, the errors
// of the last checks and the name of its file; TNotasFiscais is the component's collection
// (REVAzAZa::NotasFiscais), the batch that goes to the tax authority.
//
// A document's texts: new (both empty); generated (XMLOriginal set); signed (XMLAssinado =
// XMLOriginal = the signed text, the model's signature filled); authorised (the web services
// set XMLOriginal to the nfeProc text, which carries the signature, so XMLAssinado follows).
// XMLOriginal always begins with the UTF-8 declaration; any text holding "<Signature" (any
// case) is also XMLAssinado.
//
// Documents loaded from outside are not checked for signature or rules: callers may call
// VerificarAssinatura and ValidarRegrasdeNegocios.
#pragma once

#include <QIODevice>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "nfe/model/NotasFiscais.h"

class REVAzAZa;
class TConfiguracoesNFe;
class TNFeW;
class TNFeR;
class TNotasFiscais;

class NotaFiscal : public TNotaFiscal {
public:
    // The model's defaults from the component's settings.
    explicit NotaFiscal(REVAzAZa& AZUZuNFe);
    ~NotaFiscal() override;

    // ---- Texts and state
    QString XML() const { return FXMLOriginal; }
    // Loads the text like LerXML.
    void SetXML(const QString& AValue) { LerXML(AValue); }
    QString XMLOriginal() const { return FXMLOriginal; }
    // The UTF-8 declaration is put in front of a text whose first 50 characters do not
    // declare UTF-8 (another declaration is dropped); a text holding "<signature" (any case)
    // also becomes XMLAssinado, any other empties it.
    void SetXMLOriginal(const QString& AValue);
    // Signs the document first when it is empty.
    QString XMLAssinado();
    bool Confirmada() const;
    bool Processada() const;
    bool Cancelada() const;
    int cStat() const;
    QString Msg() const;
    // The digits of infNFe.ID: the access key.
    QString NumID() const;
    QString Alertas() const { return FAlertas; }
    QString ErroValidacao() const { return FErroValidacao; }
    QString ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
    QString ErroRegrasdeNegocios() const { return FErroRegrasdeNegocios; }
    QString NomeArq() const { return FNomeArq; }
    void SetNomeArq(const QString& v) { FNomeArq = v; }

    // ---- Writing and reading
    // The model as XML with the configured options; returns XMLOriginal.
    QString GerarXML();
    // The same, with the TXT layout written at the same time; returns the TXT text.
    QString GerarTXT();
    // Fills the model from the text (signature and protocol included); true, or the
    // reader's exception.
    bool LerXML(const QString& AXML);
    // Fills the model from an INI text of the NF-e INI layout ("\x" and two hexadecimal
    // digits stand for that character) and generates the XML; true, or EConvertError for a
    // date or a strict integer that does not convert (the values read so far stay). The
    // argument is always the text itself, never a file name.
    bool LerArqIni(const QString& AIniString);
    // The same from the named file (UTF-8 or Windows-1252), taken as it is.
    bool LerArqIniArquivo(const QString& NomeArquivo);
    // The model and its protocol in the INI layout, every line ended by CR LF, no blank line;
    // ZEDArEZoRadavuvir "NFe Inconsistente para gerar INI. Chave Inválida." when infNFe.ID
    // is not a valid access key (the XML has not been generated yet).
    QString GerarNFeIni() const;

    // ---- Signing and checks
    // Checks the issuer's CNPJ against the certificate (unless a before-signing handler
    // signs instead), generates, signs infNFe and reads the signature back; an NFC-e gets
    // its QR code and consultation address and is generated once more.
    void Assinar();
    // The bare NFe of the text against the layout's schema; ZEDArEZoRadavuvir on failure.
    void Validar();
    bool VerificarAssinatura();
    // The tax authority's rejection rules; ErroRegrasdeNegocios holds the failures.
    bool ValidarRegrasdeNegocios();

    // ---- Files
    // NumID + "-nfe.xml"; ZEDArEZoRadavuvir "ID Inválido. Impossível Salvar XML" without an Id.
    QString NomeArquivoPadrao() const;
    // The settings' NF-e folder for the date (dEmi with EmissaoPathNFe, else now), the
    // issuer and the model, with a final separator.
    QString PastaArquivoPadrao() const;
    QString CalcularNomeArquivoCompleto(const QString& NomeArquivo = QString(), const QString& PathArquivo = QString()) const;
    bool GravarXML(const QString& NomeArquivo = QString(), const QString& PathArquivo = QString());
    bool GravarTXT(const QString& NomeArquivo = QString(), const QString& PathArquivo = QString());
    // The stream emptied and given XMLOriginal in UTF-8 (generated first when empty).
    bool GravarStream(QIODevice& AStream);

    // ---- Printing and e-mail
    void Imprimir();
    void ImprimirPDF();
    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                     bool EnviaPDF = true, const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                     const QStringList* sReplyTo = nullptr);

    REVAzAZa& ZUZuNFe() const { return FZUZuNFe; }

private:
    TConfiguracoesNFe& Configuracoes() const;
    // Copies the settings into the writer and runs it; the XML text becomes XMLOriginal.
    void Gerar(bool ComTXT);
    // The text validation and the signature check look at: XMLAssinado or XMLOriginal, cut
    // down to its bare NFe.
    QString XMLDaNFe() const;
    bool LerIni(const QString& texto);

    REVAzAZa& FZUZuNFe;
    std::unique_ptr<TNFeW> FNFeW;
    std::unique_ptr<TNFeR> FNFeR;
    QString FXMLAssinado, FXMLOriginal, FAlertas, FErroValidacao, FErroValidacaoCompleto, FErroRegrasdeNegocios,
        FNomeArq;
    // A signed note read: its NFe element as read, and as the writer gives it from the model
    // read. Written again from an unchanged model, the note keeps the text read, to the byte.
    QString FNFeLida, FNFeDoModeloLido;
};

class TNotasFiscais : public TListaNotasFiscais {
public:
    // ZEDArEZoRadavuvir "AOwner deve ser do tipo REVAzAZa" for any other owner.
    explicit TNotasFiscais(QObject* AOwner);
    ~TNotasFiscais() override;

    REVAzAZa* ZUZuNFe() const { return FZUZuNFe; }
    QString GetNamePath() const { return QStringLiteral("NotaFiscal"); }

    NotaFiscal& Add() { return static_cast<NotaFiscal&>(TListaNotasFiscais::Add()); }
    NotaFiscal& Insert(int Index) { return static_cast<NotaFiscal&>(TListaNotasFiscais::Insert(Index)); }
    NotaFiscal& Items(int Index) { return static_cast<NotaFiscal&>(TListaNotasFiscais::Items(Index)); }
    const NotaFiscal& Items(int Index) const { return static_cast<const NotaFiscal&>(TListaNotasFiscais::Items(Index)); }
    NotaFiscal& GetItem(int Index) { return Items(Index); }

    // Each in index order; Validar stops at the first failure, which raises.
    void GerarNFe();
    void Assinar();
    void Validar();
    // True when every document passed; the failing documents' texts, each followed by CR LF.
    // No document: false and "Nenhuma NFe carregada".
    bool VerificarAssinatura(QString& Erros);
    // The same over the business rules; no document: true and an empty text.
    bool ValidarRegrasdeNegocios(QString& Erros);

    // The DANFE of every document ("Componente DANFE não associado." without one).
    void Imprimir();
    void ImprimirCancelado();
    void ImprimirResumido();
    void ImprimirPDF();
    void ImprimirResumidoPDF();

    // Every NFe, nfeProc or procNFe of the text becomes a document (each piece ends with its
    // own wrapper), generated again from its model with AGerarNFe; a piece the reader refuses
    // raises and leaves no document behind. True when the collection is not empty afterwards.
    bool LoadFromString(const QString& AXMLString, bool AGerarNFe = false);
    // Bytes that do not declare UTF-8 are read as UTF-8 when they are valid UTF-8, else as
    // Windows-1252.
    bool LoadFromStream(QIODevice& AStream, bool AGerarNFe = false);
    // Also sets NomeArq of the documents this call added. A file above TamanhoMaximoXml bytes
    // is refused before it is read ("O arquivo ... excede o limite de 10.000.000 bytes ...").
    bool LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFe = false);
    // One document added, then LerArqIni (or LerArqIniArquivo) on it: a failed read leaves
    // it partly filled in the collection. True when the collection is not empty.
    bool LoadFromIni(const QString& AIniString);
    bool LoadFromIniArquivo(const QString& NomeArquivo);
    // GerarNFeIni of the first document; empty without documents.
    QString GerarIni() const;

    // Every document under the name and folder of the argument (its default ones when empty);
    // false at the first failed save.
    bool GravarXML(const QString& PathNomeArquivo = QString());
    // "NOTA FISCAL|<count>" and each document's TXT, in Windows-1252, into the file (PathSalvar
    // + "NFe.TXT" when empty); false without documents.
    bool GravarTXT(const QString& PathNomeArquivo = QString());

protected:
    std::unique_ptr<TNotaFiscal> CriarItem() override;

private:
    REVAzAZa* FZUZuNFe = nullptr;
};

// Whether the authority of that state takes an NFC-e issued in off-line contingency
// (tpEmis 9); the states that refuse it answer 712.
bool ContingenciaOffLineAdmitida(const QString& uf);
