// The NF-e TXT reader: reads an NF-e written in the tax authority's TXT layout (one record
// per line, fields separated by "|", see LayoutTXT.h) into the document model. It knows
// the layouts 1.10, 2.00, 3.10 and 4.00 and finds every field by its name through the
// layout table of the file's version, so a field's position comes from the table.
//
// Calling order: construct for a model, CarregarArquivo, LerTxt. The reader neither clears
// the model nor empties a collection: records append to the collections of whatever the
// model already holds, and single groups are overwritten field by field.
//
// Tolerated: unknown records and empty lines are passed over, fields absent from the
// template or from the line read as empty (0, the zero date, the conversion's fallback).
// Refused, with EKorva (the records before stay in the model):
//   "Erro ao ler o campo <campo>. Conteúdo inválido = <valor>"  a value of the wrong kind;
//   "Erro ao ler o registro <ID>. Registro fora de ordem."      a record that works on an
//       entry not yet created (an item record before any "H", "I25" before "I18" of the
//       item, "I52" before "I50", "X33" before "X26");
//   "Chave de acesso inválida: <Id>"                             an Id in record "A" that
//       holds digits but is not "NFe" and a valid 44-digit key (nothing is read).
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "nfe/model/Conversao.h"
#include "nfe/model/DocumentoNFe.h"
#include "platform/DateTime.h"
#include "platform/Money.h"
#include "platform/Persistent.h"

class TNFeRTXT : public TPersistent {
public:
    // The model to fill (not owned).
    explicit TNFeRTXT(TNFe& AOwner);
    TNFeRTXT(const TNFeRTXT&) = delete;
    TNFeRTXT& operator=(const TNFeRTXT&) = delete;

    TNFe& NFe;
    QStringList ConteudoArquivo;   // the lines of the file
    QStringList LayoutArquivoTXT;  // the layout of the file's version, prepared for look-ups
    QString Registro;              // the record line being read
    QString ID;                    // its identifier, in upper case

    // False when no file has that path (ConteudoArquivo keeps its lines); otherwise its
    // lines, decoded as UTF-8 (with or without a byte-order mark) or else CP1252.
    bool CarregarArquivo(const QString& CaminhoArquivo);
    // Reads ConteudoArquivo into NFe. False when it is not an NF-e TXT of a known version
    // (nothing read); errors in the records raise EKorva.
    bool LerTxt();
    // Reads one prepared record line ("§" + line + "|").
    void LerRegistro(const QString& Registro);
    // The value of a field of the current record as a variant of the kind: QString for tcStr
    // and tcEsp, qint64 for tcInt, TDateTime's day count (double) for the dates and times,
    // the decimal text ("12.34") for the decimal kinds. EKorva when it does not convert.
    QVariant LerCampo(TfisTipoCampo Tipo, const QString& TAG);
    // The raw text of a field of the current record ("§..." when the record's template has
    // no such field).
    QString RetornarConteudoTag(const QString& TAG);
    // The number of "|" of the layout line up to and including the one before the field's
    // name; 0 when the line does not hold it.
    int LocalizarPosicaoTAG(const QString& TAG, const QString& Linha);

private:
    int FVersao = 0;  // the file's version in hundredths: 110, 200, 310, 400

    QString Str(const QString& tag) { return LerCampo(tcStr, tag).toString(); }
    QString Esp(const QString& tag) { return LerCampo(tcEsp, tag).toString(); }
    int Int(const QString& tag) { return int(LerCampo(tcInt, tag).toLongLong()); }
    Money Dec(const QString& tag);
    double Real(const QString& tag);
    TDateTime Dat(const QString& tag) { return TDateTime(LerCampo(tcDat, tag).toDouble()); }
    TDateTime DatHor(const QString& tag) { return TDateTime(LerCampo(tcDatHor, tag).toDouble()); }
    TDateTime Hor(const QString& tag) { return TDateTime(LerCampo(tcHor, tag).toDouble()); }
    template <class F>
    auto Cod(const QString& tag, F conversao)
    {
        bool ok = false;
        return conversao(ok, Str(tag));
    }
    [[noreturn]] void ForaDeOrdem() const;
    TDetCollectionItem& UltimoItem();

    void LerIdentificacao();
    void LerItem();
    void LerICMS();
    void LerTotaisEResto();
};
