// The NF-e XML reader: fills a document model (TNFe) from the XML text of an NF-e or NFC-e,
// signed or not, or of an authorised document (nfeProc with its protNFe). It reads what the
// writer (TNFeW) writes, and tolerates what the layout allows beyond it: other quote
// characters, other attribute orders, line breaks and indentation, an XML declaration, a
// byte-order mark, character references, a CDATA QR code, the groups of older layouts.
//
// Reading does not clear the model: a group that is absent leaves what it would fill as it
// was; a group that is present overwrites exactly the fields it reads. The collections the
// reader fills are emptied first (when the reading gets to them). A caller that wants a clean
// result reads into a fresh model.
//
// Failures raise: EKorva for a text that is not well-formed XML or carries a DOCTYPE (the
// model is untouched), for a missing Id or versao attribute and for an Id that is not a valid
// access key (the model is untouched); EConvertError for an item number that is not an
// integer and for a malformed date, time or numeric attribute. What was read before the
// error stays in the model.
#pragma once

#include "nfe/model/Leitor.h"
#include "nfe/model/DocumentoNFe.h"
#include "platform/Persistent.h"

class TNFeR : public TPersistent {
public:
    // Binds the model (not owned).
    explicit TNFeR(TNFe& AOwner);
    TNFeR(const TNFeR&) = delete;
    TNFeR& operator=(const TNFeR&) = delete;
    ~TNFeR() override = default;

    // The text reader; its Arquivo holds the text to read, and keeps it after the call.
    TLeitor Leitor;
    TNFe& NFe;

    // Reads Leitor.Arquivo into NFe; true, or an exception.
    bool LerXml();

private:
    // The quote character of the document: '"' when the text holds versao=", else '\''.
    QChar FAspas = u'"';

    void LerCabecalho();
    void LerIde();
    void LerNFref();
    void LerEmit();
    void LerAvulsa();
    void LerDest();
    void LerLocais();
    void LerAutXML();
    void LerItens();
    void LerItem(TDetCollectionItem& item);
    void LerProd(TDetCollectionItem& item);
    void LerComb(TProd& prod);
    void LerImposto(TDetCollectionItem& item);
    void LerTotal();
    void LerTransp();
    void LerCobr();
    void LerPag();
    void LerInfAdic();
    void LerExportaCompraCana();
    void LerAssinatura();
    void LerInfNFeSupl();
    void LerProtNFe();
};
