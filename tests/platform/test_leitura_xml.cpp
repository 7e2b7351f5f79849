// The reader of XML text from outside: data only, bounded in size and in the attributes of one
// element, refused before the parser spends anything on it.
#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/LeituraXml.h"

namespace {

// Gives one empty element with distinct attribute names, so a repeated name cannot be the cause of
// a refusal: Elemento(2) is <e a0='0' a1='1'/>.
QByteArray Elemento(int atributos)
{
    QByteArray e("<e");
    for (int i = 0; i < atributos; ++i)
        e += " a" + QByteArray::number(i) + "='" + QByteArray::number(i) + "'";
    return e + "/>";
}

TEST(LeituraXml, WhatIsReadAndWhatIsRefusedBeforeTheParser)
{
    // The text with 160000 attributes takes about 2.5 million bytes, so its limit is raised to 1
    // << 22; with 1 << 20 it would be refused for its size instead.
    struct Caso {
        const char* nome;
        QByteArray texto;
        qsizetype limite;
        LeituraXml::Recusa recusa;
    } casos[] = {
        {"256 attributes", "<r>" + Elemento(256) + "</r>", 1 << 20, LeituraXml::Recusa::Nenhuma},
        {"257 attributes", "<r>" + Elemento(257) + "</r>", 1 << 20, LeituraXml::Recusa::Atributos},
        {"160.000 attributes", "<r>" + Elemento(160000) + "</r>", 1 << 22, LeituraXml::Recusa::Atributos},
        {"a DOCTYPE", "<!DOCTYPE r [<!ENTITY x 'y'>]><r>&x;</r>", 1 << 20, LeituraXml::Recusa::Doctype},
        {"above the limit", "<r>" + QByteArray(100, ' ') + "</r>", 50, LeituraXml::Recusa::Tamanho},
        {"not well-formed", "<r></s>", 1 << 20, LeituraXml::Recusa::MalFormado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const LeituraXml lido = LerDocumentoXml(c.texto, c.limite, true);
        EXPECT_EQ(lido.recusa, c.recusa);
        // A document comes back exactly when nothing was refused.
        EXPECT_EQ(lido.doc == nullptr, c.recusa != LeituraXml::Recusa::Nenhuma);
        if (c.recusa == LeituraXml::Recusa::Atributos)
            EXPECT_EQ(lido.erro, QStringLiteral("elemento com mais de 256 atributos não é aceito"));
    }
    const QByteArray t = "<r><f/>" + Elemento(300) + "</r>";
    // The result is the byte offset where the overfull element starts: "<r><f/>" takes 7 bytes,
    // and the elements before it are passed over.
    EXPECT_EQ(ElementoComAtributosDemais(t.constData(), t.size()), 7);
}

}  // namespace
