// SPDX-License-Identifier: MIT
#include "cli/SaveNamed.h"

#include "platform/Translations.h"

namespace tavrel::cli {

// Loads the snapshot into MemoryFields and asks textsFor for texts, based on the loaded stored
// values. Each text is set into its field by control name, and that field's row is marked. Only
// the marked rows are passed to SaveSnapshot, so fields not named keep their stored values.
int saveNamed(const QString& fileName,
              const std::function<std::vector<NamedText>(const StoredValues&)>& textsFor,
              Telling tell, FileAccess& files) {
    NoScreenPointer pointer;
    Process process = makeProcess(files, pointer, tell.err);
    MemoryFields fields;
    if (Status load = process.LoadSnapshot(fields, fileName); load.failed()) {
        return failure(tell.err, CliText::tr("The snapshot could not be loaded."), load.error());
    }
    FieldRows named;
    for (const NamedText& text : textsFor(*process.storedValues())) {
        fields.setText(text.field->controlName(), text.text);
        named.set(rowOf(*text.field));
    }
    const auto saved = process.SaveSnapshot(fields, fileName, {}, named);
    if (!saved.ok()) {
        return failure(tell.err, CliText::tr("The snapshot was not saved."), saved.save.error());
    }
    tellAfterSave(tell.err, saved);
    if (tell.verbose) {
        tellWritten(tell.out, saved);
    }
    return finish(tell.out, tell.err);
}

Process makeProcess(FileAccess& files, NoScreenPointer& pointer, QTextStream& err) {
    Process process(files, pointer);
    // The lambda captures err by reference, so err must outlive the returned Process and any load
    // that notifies through it.
    process.setNotify([&err](const QString& message) { err << message << Qt::endl; });
    return process;
}

} // namespace tavrel::cli
