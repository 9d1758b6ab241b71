#pragma once

// The XML mail file that the mail script reads: a template whose root element is "email", with the elements
// from, replyto, to, subject, body and attachments/attachment, filled and saved as a new temporary file.

#include <QByteArray>
#include <QString>

struct MailXmlValues {
    QString From;
    QString ReplyTo;
    QString To;
    QString Subject;
    QString Body;
    QString Attachment;
};

// The filled template: XML 1.0, indented, every element written in full (<replyto></replyto>, never <replyto/>);
// everything else of the template is kept. False when the root is not "email" (any case) or an element is
// missing; Error then holds the XML reader's message when the template is no well-formed XML.
bool fillMailXml(const QByteArray &Template, const MailXmlValues &Values, QByteArray &Xml, QString &Error);

// Fills the template file and saves it as a new ".xml" file in the temporary folder, whose name XmlFile gets.
// When no such file exists afterwards, an error message names the template; an error of the XML reader is
// raised (EovkException) after that.
bool copyMail2XML(QString &XmlFile, const QString &Template, const QString &From, const QString &To,
    const QString &Subject, const QString &Body, const QString &Attachment, const QString &ReplyTo);
