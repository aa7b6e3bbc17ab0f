/*
 * Holds a dataset's rows in memory over a provider's fetched records. Each row slot refers either
 * to a fetched record or to that row's ChangedRow in the change log, and a view marks which slots
 * the cursor walks. Open binds fields to the columns of the record store and reads the first
 * packet, moving and searching read further packets, and editing routes every change through the
 * change log. ApplyUpdates hands the logged changes to the provider and keeps pending those it did
 * not store. Every change of rows, state or position is announced to the attached data sources.
 */
#include "client_dataset.h"

#include <QScopeGuard>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <stdexcept>

namespace quenlith {

// One word per row held: a fetched record as read (an even address), or the
// row's record of its own (its address with the lowest bit set).
class TClientDataSet::RowRef {
public:
    // The lowest bit of a fetched record's address must be clear, since a set bit marks a
    // ChangedRow.
    static RowRef fetched(const unsigned char *record) { return RowRef(reinterpret_cast<std::uintptr_t>(record)); }
    static RowRef own(ChangedRow *row) { return RowRef(reinterpret_cast<std::uintptr_t>(row) | 1u); }
    ChangedRow *record() const
    {
        // With the bit set, masking it off gives back the ChangedRow's address.
        return word_ & 1u ? reinterpret_cast<ChangedRow *>(word_ & ~std::uintptr_t{1}) : nullptr;
    }
    const unsigned char *fetchedRecord() const
    {
        const ChangedRow *r = record();
        // A row with a record of its own points back to the record it was read from, which is null
        // for a row inserted here.
        return r ? r->fetched() : reinterpret_cast<const unsigned char *>(word_);
    }

private:
    explicit RowRef(std::uintptr_t word) : word_(word) {}
    std::uintptr_t word_;
};

namespace {

// The digits, four decimals included, of a fixed-point field for a scaled
// integer column: those the column's integer holds before its decimals.
int FixedPrecision(const ColumnInfo &c)
{
    // scale is negative for decimals. A SQL_LONG column of scale -2 gives 9 - 2 + 4 = 11 digits,
    // and a 64-bit one of scale 0 gives 22, held to 19.
    const int digits = c.sqlType == SQL_SHORT ? 4 : c.sqlType == SQL_LONG ? 9 : 18;
    return std::min(19, digits + c.scale + 4);
}

std::unique_ptr<TField> FieldForColumn(const ColumnInfo &c)
{
    switch (c.kind) {
    case ColumnKind::Integer:
        return std::make_unique<TIntegerField>(c.name);
    case ColumnKind::Largeint:
        return std::make_unique<TLargeintField>(c.name);
    case ColumnKind::Fixed: {
        auto field = std::make_unique<TFMTBCDField>(c.name);
        field->Precision = FixedPrecision(c);
        return field;
    }
    case ColumnKind::Float:
        return std::make_unique<TFloatField>(c.name);
    case ColumnKind::Date:
        return std::make_unique<TDateField>(c.name);
    case ColumnKind::DateTime:
        return std::make_unique<TDateTimeField>(c.name);
    case ColumnKind::Text: // its size in characters, as Firebird counts them in the message's set
        // c.length is in bytes: a column of 40 bytes in a set of 4 bytes per character gives a
        // field of 10 characters.
        return std::make_unique<TStringField>(c.name, static_cast<int>(c.length) / c.charSet->BytesPerCharacter());
    // A column of an unsupported kind gets no field, and bindFields skips it.
    case ColumnKind::Unsupported:
        break;
    }
    return nullptr;
}

} // namespace

TClientDataSet::TClientDataSet(QObject *owner) : QObject(owner) {}

TClientDataSet::~TClientDataSet()
{
    try {
        Close();
    } catch (...) {
        // A cursor that fails to close on the way out leaves nothing to report to.
    }
    // A copy is walked so that a source erased from sources_ while it is detached does not disturb
    // the loop.
    for (TDataSource *s : std::vector<TDataSource *>(sources_))
        s->setDataSet(nullptr);
}

// ---- fields ---------------------------------------------------------------

TField *TClientDataSet::AddField(std::unique_ptr<TField> field)
{
    // Fields can be added only while closed. Once one is added, bindFields keeps the added fields
    // instead of making its own.
    if (Active())
        throw EDatabaseError(objectName() + QStringLiteral(": Cannot perform this operation on an open dataset"));
    if (FindField(field->FieldName))
        throw EDatabaseError(objectName() + QStringLiteral(": Duplicate field name '%1'").arg(field->FieldName));
    field->dataSet_ = this;
    field->index_ = static_cast<int>(fields_.size());
    fields_.push_back(std::move(field));
    persistentFields_ = true;
    return fields_.back().get();
}

TField *TClientDataSet::FindField(const QString &name) const
{
    for (const auto &f : fields_)
        if (f->FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TField *TClientDataSet::FieldByName(const QString &name) const
{
    if (TField *f = FindField(name))
        return f;
    throw EDatabaseError(objectName() + QStringLiteral(": Field '%1' not found").arg(name));
}

void TClientDataSet::bindFields(const std::vector<ColumnInfo> &columns)
{
    // Without added fields, each open makes one field per supported column and drops those of the
    // previous open.
    if (!persistentFields_) {
        fields_.clear();
        for (const ColumnInfo &c : columns) {
            if (auto f = FieldForColumn(c)) {
                f->dataSet_ = this;
                f->index_ = static_cast<int>(fields_.size());
                fields_.push_back(std::move(f));
            }
        }
    }
    // Each field is matched to its column by case-insensitive name. An added field with no column
    // of that name fails the open.
    columnOfField_.assign(fields_.size(), 0);
    for (size_t i = 0; i < fields_.size(); ++i) {
        size_t c = 0;
        while (c < columns.size() && columns[c].name.compare(fields_[i]->FieldName, Qt::CaseInsensitive) != 0)
            ++c;
        if (c == columns.size())
            throw EDatabaseError(objectName() + QStringLiteral(": Field '%1' not found").arg(fields_[i]->FieldName));
        columnOfField_[i] = static_cast<unsigned>(c);
    }
}

// ---- opening and reading --------------------------------------------------

TDataSetProvider *TClientDataSet::provider() const
{
    TDataSetProvider *p = nullptr;
    // The provider is a direct child of this dataset's parent, named ProviderName. An empty name
    // always fails.
    if (parent() && !ProviderName.isEmpty())
        p = parent()->findChild<TDataSetProvider *>(ProviderName, Qt::FindDirectChildrenOnly);
    if (!p)
        throw EDatabaseError(objectName() + QStringLiteral(": Missing data provider or data packet"));
    return p;
}

void TClientDataSet::Open()
{
    if (Active())
        return;
    TDataSetProvider *p = provider();
    fetched_ = std::make_unique<RecordStore>(p->OpenData(CommandText));
    openProvider_ = p;
    try {
        bindFields(fetched_->columns());
        if (filtered_ && !filterText_.isEmpty())
            filter_ = makeFilter(filterText_);
        moreToFetch_ = true;
        // A filter needs every row in the view at once, so everything is read. Otherwise only the
        // first packet is read.
        fetchPacket(filter_.filter ? -1 : PacketRecords);
    } catch (...) {
        p->AbandonData(); // a failed open stores nothing
        openProvider_ = nullptr;
        view_.clear();
        located_.clear();
        rows_.clear();
        changes_.clear();
        fetched_.reset();
        filter_ = {};
        if (!persistentFields_)
            fields_.clear();
        throw;
    }
    // The state becomes browse only after fetching succeeded, so a failed open leaves the dataset
    // inactive.
    state_ = TDataSetState::dsBrowse;
    cursor_ = 0;
    bof_ = true;
    eof_ = view_.empty();
    notify(TDataEvent::DataSetChange);
    notify(TDataEvent::StateChange);
}

void TClientDataSet::Close()
{
    if (!Active())
        return;
    // The state goes inactive before anything is announced, and the provider's cursor closes only
    // after controls have been told.
    state_ = TDataSetState::dsInactive;
    modified_ = false;
    editBackup_.clear();
    view_.clear();
    located_.clear();
    rows_.clear();
    changes_.clear();
    fetched_.reset();
    filter_ = {};
    cursor_ = 0;
    eof_ = bof_ = true;
    moreToFetch_ = false;
    if (!persistentFields_)
        fields_.clear();
    notify(TDataEvent::DataSetChange);
    notify(TDataEvent::StateChange);
    if (openProvider_)
        openProvider_->CloseData();
    openProvider_ = nullptr;
}

void TClientDataSet::fetchPacket(int count)
{
    if (!moreToFetch_ || !openProvider_)
        return;
    const size_t from = fetched_->size();
    // GetRecords returns true once the provider has no rows left.
    moreToFetch_ = !openProvider_->GetRecords(count, *fetched_);
    // Each new record gets a slot, and the current filter decides whether it is in the view.
    for (size_t i = from; i < fetched_->size(); ++i) {
        const RowRef row = RowRef::fetched(fetched_->at(i));
        rows_.push_back(row);
        view_.append(passesFilter(row));
    }
}

void TClientDataSet::fetchAll() { fetchPacket(-1); }

TClientDataSet::ViewFilter TClientDataSet::makeFilter(const QString &text) const
{
    ViewFilter made;
    made.filter.emplace(text, [this](const QString &n) { return FindField(n); });
    // exactBytes, when it gives bytes, lets passes compare stored bytes of unchanged rows without
    // decoding a value for each row.
    made.bytes =
        fetched_->exactBytes(columnOfField_.at(static_cast<size_t>(made.filter->fieldIndex())), made.filter->value());
    return made;
}

bool TClientDataSet::passes(RowRef row, const ViewFilter &filter) const
{
    const ChangedRow *r = row.record();
    // Rows that were cancelled or deleted never pass, with or without a filter.
    if (r && !r->held())
        return false;
    if (!filter.filter)
        return true;
    const size_t field = static_cast<size_t>(filter.filter->fieldIndex());
    // A row with values of its own is tested on those values, since its fetched bytes no longer
    // show its current state.
    if (filter.bytes && !(r && r->values()))
        return fetched_->holdsBytes(row.fetchedRecord(), columnOfField_[field], *filter.bytes);
    return filter.filter->matches(valueOf(row, field));
}

bool TClientDataSet::passesFilter(RowRef row) const { return passes(row, filter_); }

void TClientDataSet::changeFilter(const QString &text, bool filtered)
{
    // On a closed dataset the text and flag are only kept for Open to apply.
    if (!Active()) {
        filterText_ = text;
        filtered_ = filtered;
        return;
    }
    CheckBrowseMode();
    ViewFilter filter;
    if (filtered && !text.isEmpty()) {
        // Every row must be read before filtering, or rows fetched later would never be tested
        // against the new filter.
        fetchAll();
        filter = makeFilter(text);
    }
    // Every row is tested before anything of the dataset changes.
    view_.assign([&](size_t slot) { return passes(rows_[slot], filter); });
    filterText_ = text;
    filtered_ = filtered;
    filter_ = std::move(filter);
    located_.clear();
    cursor_ = 0;
    bof_ = true;
    eof_ = view_.empty();
    notify(TDataEvent::DataSetChange);
}

void TClientDataSet::setFilter(const QString &text)
{
    // While unfiltered or closed the new text is only kept, and the view is not rebuilt.
    if (Active() && filtered_)
        changeFilter(text, true);
    else
        filterText_ = text;
}

void TClientDataSet::setFiltered(bool value)
{
    if (value != filtered_)
        changeFilter(filterText_, value);
}

// ---- the cursor -------------------------------------------------------------

void TClientDataSet::checkActive() const
{
    if (!Active())
        throw EDatabaseError(objectName() + QStringLiteral(": Cannot perform this operation on a closed dataset"));
}

ChangedRow &TClientDataSet::current()
{
    // The first change to a fetched row gives it a record in the log and points its slot at that
    // record, so later reads go through the record.
    const size_t slot = currentSlot();
    if (ChangedRow *r = rows_[slot].record())
        return *r;
    ChangedRow &r = changes_.own(rows_[slot].fetchedRecord());
    rows_[slot] = RowRef::own(&r);
    return r;
}

void TClientDataSet::First()
{
    checkActive();
    CheckBrowseMode();
    cursor_ = 0;
    bof_ = true;
    eof_ = view_.empty();
    notify(TDataEvent::Scroll);
}

void TClientDataSet::Next()
{
    checkActive();
    CheckBrowseMode();
    // At the view's last row, another packet is read when FetchOnDemand is set. If none arrives
    // the cursor stays put and eof is set.
    if (static_cast<size_t>(cursor_) + 1 >= view_.size() && FetchOnDemand)
        fetchPacket(PacketRecords);
    if (static_cast<size_t>(cursor_) + 1 < view_.size()) {
        ++cursor_;
        eof_ = false;
    } else {
        eof_ = true;
    }
    bof_ = false;
    notify(TDataEvent::Scroll);
}

void TClientDataSet::Prior()
{
    checkActive();
    CheckBrowseMode();
    if (cursor_ > 0) {
        --cursor_;
        bof_ = false;
    } else {
        bof_ = true;
    }
    // bof and eof are both true only when the view is empty.
    eof_ = view_.empty();
    notify(TDataEvent::Scroll);
}

void TClientDataSet::Last()
{
    checkActive();
    CheckBrowseMode();
    // All rows are read first, so the last row of the view is the last row of the result.
    fetchAll();
    cursor_ = view_.empty() ? 0 : static_cast<int>(view_.size()) - 1;
    eof_ = true;
    bof_ = view_.empty();
    notify(TDataEvent::Scroll);
}

void TClientDataSet::setRecNo(int recNo)
{
    checkActive();
    CheckBrowseMode();
    if (view_.empty())
        return;
    // recNo counts from 1 and is clamped into the view: 0 goes to the first row, and 100 on three
    // rows goes to the third.
    cursor_ = std::clamp(recNo - 1, 0, static_cast<int>(view_.size()) - 1);
    eof_ = bof_ = false;
    notify(TDataEvent::Scroll);
}

bool TClientDataSet::Locate(const QString &fieldName, const Variant &value)
{
    checkActive();
    CheckBrowseMode();
    TField *field = FieldByName(fieldName);
    // The value is converted to the field's type first, so it compares in the same form valueOf
    // returns.
    const Variant wanted = field->convert(value);
    fetchAll();
    // The first row of the view whose value, as its field holds it, is the one wanted.
    const auto slot = located_.first(static_cast<size_t>(field->Index()), wanted, view_, slotValue());
    if (!slot)
        return false;
    // The index gives a slot, and placeOf turns it into that slot's position in the view, which is
    // what the cursor counts.
    cursor_ = static_cast<int>(view_.placeOf(*slot));
    eof_ = bof_ = false;
    notify(TDataEvent::Scroll);
    return true;
}

// ---- values ---------------------------------------------------------------

Variant TClientDataSet::valueOf(RowRef row, size_t fieldIndex) const
{
    // Values a row holds of its own always win over its fetched record.
    if (const ChangedRow *r = row.record(); r && r->values())
        return r->values()->at(fieldIndex);
    Variant value = fetched_->value(row.fetchedRecord(), columnOfField_.at(fieldIndex));
    const TField &field = *fields_[fieldIndex];
    // A fetched value not already of the field's type is converted, so readers see the field's
    // type; null stays null.
    return VariantIsNull(value) || field.holds(value) ? value : field.convert(value);
}

LocateIndex::ReadValue TClientDataSet::slotValue() const
{
    return [this](size_t slot, size_t fieldIndex) { return valueOf(rows_[slot], fieldIndex); };
}

Row TClientDataSet::valuesOf(RowRef row) const
{
    if (const ChangedRow *r = row.record(); r && r->values())
        return *r->values();
    Row values;
    values.reserve(fields_.size());
    for (size_t i = 0; i < fields_.size(); ++i)
        values.push_back(valueOf(row, i));
    return values;
}

Row &TClientDataSet::changedValues(ChangedRow &row)
{
    // On the first change the row copies all its current values, read through the fetched record,
    // into a Row of its own.
    if (!row.values())
        row.setValues(valuesOf(RowRef::own(&row)));
    return *row.values();
}

Variant TClientDataSet::fieldValue(int fieldIndex) const
{
    if (!Active() || view_.empty())
        return {};
    return valueOf(rows_[currentSlot()], static_cast<size_t>(fieldIndex));
}

void TClientDataSet::setFieldValue(int fieldIndex, const Variant &value)
{
    if (!IsEditing())
        throw EDatabaseError(objectName() + QStringLiteral(": Dataset not in edit or insert mode"));
    TField *field = Fields(fieldIndex);
    if (field->ReadOnly)
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayName()));
    // current() gives the row a record first, so the edit never touches the fetched record.
    changedValues(current()).at(static_cast<size_t>(fieldIndex)) = value;
    modified_ = true;
    notify(TDataEvent::RecordChange);
}

Variant TClientDataSet::viewValue(int row, int fieldIndex) const
{
    if (row < 0 || static_cast<size_t>(row) >= view_.size())
        throw std::out_of_range("view row");
    return valueOf(rows_[view_.slotAt(static_cast<size_t>(row))], static_cast<size_t>(fieldIndex));
}

// ---- changing rows ----------------------------------------------------------

template <class Step> void TClientDataSet::dispatch(const TDataSetErrorEvent &event, Step step)
{
    // The step reruns until it succeeds. With no handler, or a handler that leaves daFail, the
    // error is rethrown; daAbort calls Abort first.
    for (;;) {
        try {
            step();
            return;
        } catch (EDatabaseError &e) {
            if (!event)
                throw;
            TDataAction action = daFail;
            event(this, e, action);
            if (action == daFail)
                throw;
            if (action == daAbort)
                Abort();
            // daRetry: run the step again
        }
    }
}

void TClientDataSet::CheckBrowseMode()
{
    if (!IsEditing())
        return;
    // UpdateRecord lets controls write their pending edits before the choice between Post and
    // Cancel is made.
    notify(TDataEvent::UpdateRecord);
    if (modified_)
        Post();
    else
        Cancel();
}

void TClientDataSet::dropCurrentFromView()
{
    view_.set(currentSlot(), false);
    // The guard keeps the cursor inside the view and sets eof even when fetching the next packet
    // throws.
    const auto settle = qScopeGuard([this] {
        cursor_ = std::clamp(cursor_, 0, std::max(0, static_cast<int>(view_.size()) - 1));
        eof_ = view_.empty();
    });
    // Hiding the last visible row leaves the cursor past the end. For example, with three rows and
    // the cursor on the third, the view shrinks to two, another packet is tried, and otherwise the
    // guard moves the cursor to the second row.
    if (static_cast<size_t>(cursor_) >= view_.size() && FetchOnDemand)
        fetchPacket(PacketRecords);
}

void TClientDataSet::noteCurrentValues()
{
    // After its values change, the row's entry in the Locate index is brought up to date, provided
    // the row is still in the view.
    if (!view_.empty() && view_.contains(currentSlot()))
        located_.note(currentSlot(), slotValue());
}

void TClientDataSet::insertAt(bool append)
{
    checkActive();
    CheckBrowseMode();
    if (ReadOnly)
        throw EDatabaseError(objectName() + QStringLiteral(": Cannot modify a read-only dataset"));
    // An appended row goes after every row of the result, so all of them are read first.
    if (append)
        fetchAll();
    // The new row starts with one null value per field and joins the log only when posted.
    ChangedRow *r = &changes_.insert(fields_.size());
    if (append || view_.empty()) {
        rows_.push_back(RowRef::own(r));
        view_.append(true);
        cursor_ = static_cast<int>(view_.size()) - 1;
    } else {
        // Before the current row, which moves one place on, as do the
        // rows after it: the places Locate knows are renumbered.
        const size_t at = currentSlot();
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), RowRef::own(r));
        view_.insert(at, true);
        located_.clear();
    }
    state_ = TDataSetState::dsInsert;
    modified_ = false;
    eof_ = bof_ = false;
    notify(TDataEvent::DataSetChange);
    notify(TDataEvent::StateChange);
    if (AfterInsert)
        AfterInsert(this);
}

void TClientDataSet::Insert() { insertAt(false); }
void TClientDataSet::Append() { insertAt(true); }

void TClientDataSet::Edit()
{
    checkActive();
    if (IsEditing())
        return;
    // Editing an empty dataset starts an insert instead.
    if (view_.empty()) {
        Insert();
        return;
    }
    // The read-only check runs through dispatch, so OnEditError can handle it or retry.
    dispatch(OnEditError, [this] {
        if (ReadOnly)
            throw EDatabaseError(objectName() + QStringLiteral(": Cannot modify a read-only dataset"));
    });
    ChangedRow &r = current();
    // The backup serves both Post, to tell whether anything changed, and Cancel, to restore the
    // values.
    editBackup_ = changedValues(r);
    changes_.beginEdit(r);
    state_ = TDataSetState::dsEdit;
    modified_ = false;
    notify(TDataEvent::StateChange);
}

void TClientDataSet::postStep()
{
    ChangedRow &r = current();
    const Row &values = changedValues(r);
    for (const auto &f : fields_) {
        // Read-only fields are exempt from the Required check, since they cannot be given a value
        // here.
        if (f->Required && !f->ReadOnly && VariantIsNull(values[static_cast<size_t>(f->Index())]))
            throw EDatabaseError(QStringLiteral("Field '%1' must have a value").arg(f->DisplayName()));
    }
    // An insert always counts as changed. An edit counts only when its values differ from those at
    // the start of the edit.
    changes_.post(r, state_ == TDataSetState::dsInsert || values != editBackup_);
}

void TClientDataSet::Post()
{
    checkActive();
    if (!IsEditing())
        return;
    notify(TDataEvent::UpdateRecord);
    if (!IsEditing())
        return; // a control cancelled the row
    // A step that fails for good rethrows here and leaves the dataset in its edit or insert state.
    dispatch(OnPostError, [this] { postStep(); });
    state_ = TDataSetState::dsBrowse;
    modified_ = false;
    editBackup_.clear();
    // A posted row that no longer matches the filter leaves the view.
    if (!passesFilter(rows_[currentSlot()]))
        dropCurrentFromView();
    else
        noteCurrentValues();
    notify(TDataEvent::DataSetChange);
    notify(TDataEvent::StateChange);
}

void TClientDataSet::Cancel()
{
    // A cancelled insert leaves the log and the view. A cancelled edit takes back the values it
    // had when the edit began.
    if (state_ == TDataSetState::dsInsert) {
        changes_.discard(current());
        dropCurrentFromView();
        bof_ = view_.empty();
    } else if (state_ == TDataSetState::dsEdit) {
        changes_.revert(current(), editBackup_);
        noteCurrentValues();
    } else {
        return;
    }
    state_ = TDataSetState::dsBrowse;
    modified_ = false;
    editBackup_.clear();
    notify(TDataEvent::DataSetChange);
    notify(TDataEvent::StateChange);
}

void TClientDataSet::Delete()
{
    checkActive();
    // Deleting a row that is being inserted only cancels it.
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    // A pending edit is dropped first, so the deletion acts on the row as it was before the edit.
    if (state_ == TDataSetState::dsEdit)
        Cancel();
    if (view_.empty())
        throw EDatabaseError(objectName() + QStringLiteral(": Cannot perform this operation on an empty dataset"));
    dispatch(OnDeleteError, [this] {
        if (ReadOnly)
            throw EDatabaseError(objectName() + QStringLiteral(": Cannot modify a read-only dataset"));
        changes_.remove(current());
    });
    // The row is gone even when reading the next packet fails: controls are told.
    std::exception_ptr fetchFailure;
    try {
        dropCurrentFromView();
    } catch (...) {
        fetchFailure = std::current_exception();
    }
    bof_ = view_.empty();
    notify(TDataEvent::DataSetChange);
    if (fetchFailure)
        std::rethrow_exception(fetchFailure);
}

// ---- applying -----------------------------------------------------------------

int TClientDataSet::ApplyUpdates(int maxErrors)
{
    checkActive();
    CheckBrowseMode();
    if (changes_.empty())
        return 0;
    // The rows not read yet are read first: the provider's cursor, read
    // committed, would otherwise give a later packet the rows stored now.
    fetchAll();
    QStringList names;
    for (const auto &f : fields_)
        names.append(f->FieldName);
    std::vector<PendingChange> changes;
    changes.reserve(changes_.size());
    std::deque<Row> deletedValues; // read from the fetched records; stays in place as it grows
    // The changes are built in the log's order, so the places in result.stored are also places in
    // the log.
    for (ChangedRow *r : changes_.pending()) {
        switch (r->op()) {
        case RowOp::Insert:
            changes.push_back({ukInsert, r->values(), nullptr});
            break;
        case RowOp::Delete:
            // A deleted row is found by the values remove left it with, or by its fetched record's
            // values when it has none of its own.
            changes.push_back({ukDelete, nullptr, &deletedValues.emplace_back(valuesOf(RowRef::own(r)))});
            break;
        default:
            // An update finds its row by the original kept when its first edit began, and writes
            // its current values.
            changes.push_back({ukModify, r->values(), r->original()});
            break;
        }
    }
    // The provider the dataset was opened with is used while it exists; otherwise it is looked up
    // again by name.
    TDataSetProvider *p = openProvider_ ? openProvider_.data() : provider();
    const ApplyResult result = p->ApplyUpdates(this, names, changes, maxErrors);

    // What is stored now leaves the change log; the rest stays pending.
    changes_.setSubmitted(result.stored);
    // Stored rows change state and deleted ones leave the view, so the slot values the Locate
    // index holds are dropped.
    located_.clear();
    notify(TDataEvent::DataSetChange);
    return result.errorCount;
}

// ---- data sources -----------------------------------------------------------

void TClientDataSet::addDataSource(TDataSource *source)
{
    // A source is kept only once, however often it is added.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void TClientDataSet::removeDataSource(TDataSource *source) { std::erase(sources_, source); }

void TClientDataSet::notify(TDataEvent event)
{
    // A copy is walked, since a source told of an event may add or remove sources.
    for (TDataSource *s : std::vector<TDataSource *>(sources_))
        s->notify(event);
}

} // namespace quenlith
