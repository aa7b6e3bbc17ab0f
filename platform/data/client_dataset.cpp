#include "client_dataset.h"

#include <algorithm>

namespace quenlith {

struct TClientDataSet::Record {
    Row current;
    Row original; // as read or last applied, kept once the row is changed; empty: same as current
    RecordStatus status = RecordStatus::Unmodified;
    bool logged = false;
};

namespace {

std::unique_ptr<TField> fieldForColumn(const ColumnInfo &c)
{
    switch (c.kind) {
    case ColumnKind::Integer:
        return std::make_unique<TIntegerField>(c.name);
    case ColumnKind::Largeint:
        return std::make_unique<TLargeintField>(c.name);
    case ColumnKind::Fixed:
        return std::make_unique<TFMTBCDField>(c.name);
    case ColumnKind::Date:
        return std::make_unique<TDateField>(c.name);
    case ColumnKind::DateTime:
        return std::make_unique<TDateTimeField>(c.name);
    case ColumnKind::Text:
        return std::make_unique<TStringField>(c.name, static_cast<int>(c.length));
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
    for (TDataSource *s : std::vector<TDataSource *>(sources_))
        s->setDataSet(nullptr);
}

// ---- fields ---------------------------------------------------------------

TField *TClientDataSet::AddField(std::unique_ptr<TField> field)
{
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
    if (!persistentFields_) {
        fields_.clear();
        for (const ColumnInfo &c : columns) {
            if (auto f = fieldForColumn(c)) {
                f->dataSet_ = this;
                f->index_ = static_cast<int>(fields_.size());
                fields_.push_back(std::move(f));
            }
        }
    }
    columnOfField_.assign(fields_.size(), -1);
    for (size_t i = 0; i < fields_.size(); ++i) {
        for (size_t c = 0; c < columns.size(); ++c) {
            if (columns[c].name.compare(fields_[i]->FieldName, Qt::CaseInsensitive) == 0) {
                columnOfField_[i] = static_cast<int>(c);
                break;
            }
        }
        if (columnOfField_[i] < 0)
            throw EDatabaseError(objectName() + QStringLiteral(": Field '%1' not found").arg(fields_[i]->FieldName));
    }
}

// ---- opening and reading --------------------------------------------------

TDataSetProvider *TClientDataSet::provider() const
{
    TDataSetProvider *p = nullptr;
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
    const std::vector<ColumnInfo> columns = p->OpenData(CommandText);
    openProvider_ = p;
    try {
        bindFields(columns);
        if (filtered_ && !filterText_.isEmpty())
            filter_.emplace(filterText_, [this](const QString &n) { return FindField(n); });
        moreToFetch_ = true;
        fetchPacket(filter_ ? -1 : PacketRecords);
    } catch (...) {
        p->AbandonData(); // a failed open stores nothing
        openProvider_ = nullptr;
        records_.clear();
        view_.clear();
        filter_.reset();
        if (!persistentFields_)
            fields_.clear();
        throw;
    }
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
    state_ = TDataSetState::dsInactive;
    modified_ = false;
    records_.clear();
    view_.clear();
    log_.clear();
    filter_.reset();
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
    std::vector<Row> rows;
    moreToFetch_ = !openProvider_->GetRecords(count, rows);
    addFetched(rows);
}

void TClientDataSet::fetchAll() { fetchPacket(-1); }

void TClientDataSet::addFetched(std::vector<Row> &rows)
{
    const bool sameLayout = [this] {
        for (size_t i = 0; i < columnOfField_.size(); ++i)
            if (columnOfField_[i] != static_cast<int>(i))
                return false;
        return true;
    }();
    records_.reserve(records_.size() + rows.size());
    for (Row &row : rows) {
        auto r = std::make_unique<Record>();
        bool asRead = sameLayout && row.size() == fields_.size();
        for (size_t i = 0; asRead && i < fields_.size(); ++i)
            asRead = fields_[i]->holds(row[i]) || isNull(row[i]);
        if (asRead) {
            r->current = std::move(row); // the common case: the row is kept as fetched
        } else {
            r->current.reserve(fields_.size());
            for (size_t i = 0; i < fields_.size(); ++i) {
                Variant &v = row[static_cast<size_t>(columnOfField_[i])];
                r->current.push_back(fields_[i]->holds(v) ? std::move(v) : fields_[i]->convert(v));
            }
        }
        if (passesFilter(*r))
            view_.push_back(r.get());
        records_.push_back(std::move(r));
    }
}

bool TClientDataSet::passesFilter(const Record &record) const
{
    if (record.status == RecordStatus::Deleted)
        return false;
    return !filter_ || filter_->matches(record.current[static_cast<size_t>(filter_->fieldIndex())]);
}

void TClientDataSet::rebuildView()
{
    view_.clear();
    for (const auto &r : records_)
        if (passesFilter(*r))
            view_.push_back(r.get());
    cursor_ = 0;
    bof_ = true;
    eof_ = view_.empty();
}

void TClientDataSet::setFilter(const QString &text)
{
    if (Active() && filtered_)
        CheckBrowseMode();
    filterText_ = text;
    if (Active() && filtered_) {
        filter_.reset();
        if (!text.isEmpty()) {
            fetchAll();
            filter_.emplace(text, [this](const QString &n) { return FindField(n); });
        }
        rebuildView();
        notify(TDataEvent::DataSetChange);
    }
}

void TClientDataSet::setFiltered(bool value)
{
    if (value == filtered_)
        return;
    if (Active())
        CheckBrowseMode();
    filtered_ = value;
    if (Active()) {
        filter_.reset();
        if (filtered_ && !filterText_.isEmpty()) {
            fetchAll();
            try {
                filter_.emplace(filterText_, [this](const QString &n) { return FindField(n); });
            } catch (...) {
                filtered_ = false;
                throw;
            }
        }
        rebuildView();
        notify(TDataEvent::DataSetChange);
    }
}

// ---- the cursor -------------------------------------------------------------

void TClientDataSet::checkActive() const
{
    if (!Active())
        throw EDatabaseError(objectName() + QStringLiteral(": Cannot perform this operation on a closed dataset"));
}

TClientDataSet::Record *TClientDataSet::current() const
{
    return view_.empty() ? nullptr : view_[static_cast<size_t>(cursor_)];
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
    eof_ = view_.empty();
    notify(TDataEvent::Scroll);
}

void TClientDataSet::Last()
{
    checkActive();
    CheckBrowseMode();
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
    cursor_ = std::clamp(recNo - 1, 0, static_cast<int>(view_.size()) - 1);
    eof_ = bof_ = false;
    notify(TDataEvent::Scroll);
}

bool TClientDataSet::Locate(const QString &fieldName, const Variant &value)
{
    checkActive();
    CheckBrowseMode();
    TField *field = FieldByName(fieldName);
    const Variant wanted = field->convert(value);
    fetchAll();
    const size_t column = static_cast<size_t>(field->Index());
    for (size_t i = 0; i < view_.size(); ++i) {
        if (view_[i]->current[column] == wanted) {
            cursor_ = static_cast<int>(i);
            eof_ = bof_ = false;
            notify(TDataEvent::Scroll);
            return true;
        }
    }
    return false;
}

// ---- values ---------------------------------------------------------------

Variant TClientDataSet::fieldValue(int fieldIndex) const
{
    const Record *r = current();
    if (!Active() || !r)
        return {};
    return r->current.at(static_cast<size_t>(fieldIndex));
}

void TClientDataSet::setFieldValue(int fieldIndex, const Variant &value)
{
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        throw EDatabaseError(objectName() + QStringLiteral(": Dataset not in edit or insert mode"));
    TField *field = Fields(fieldIndex);
    if (field->ReadOnly)
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayName()));
    current()->current[static_cast<size_t>(fieldIndex)] = value;
    modified_ = true;
    notify(TDataEvent::RecordChange);
}

Variant TClientDataSet::viewValue(int row, int fieldIndex) const
{
    return view_.at(static_cast<size_t>(row))->current.at(static_cast<size_t>(fieldIndex));
}

// ---- changing rows ----------------------------------------------------------

template <class Step> void TClientDataSet::dispatch(const TDataSetErrorEvent &event, Step step)
{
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
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        return;
    notify(TDataEvent::UpdateRecord);
    if (modified_)
        Post();
    else
        Cancel();
}

size_t TClientDataSet::recordPosition(const Record *record) const
{
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].get() == record)
            return i;
    return records_.size();
}

void TClientDataSet::insertAt(bool append)
{
    checkActive();
    CheckBrowseMode();
    if (ReadOnly)
        throw EDatabaseError(objectName() + QStringLiteral(": Cannot modify a read-only dataset"));
    if (append)
        fetchAll();
    auto record = std::make_unique<Record>();
    record->current.assign(fields_.size(), Variant{});
    record->status = RecordStatus::Inserted;
    Record *r = record.get();
    if (append || view_.empty()) {
        records_.push_back(std::move(record));
        view_.push_back(r);
        cursor_ = static_cast<int>(view_.size()) - 1;
    } else {
        records_.insert(records_.begin() + static_cast<std::ptrdiff_t>(recordPosition(current())), std::move(record));
        view_.insert(view_.begin() + cursor_, r);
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
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
        return;
    if (view_.empty()) {
        Insert();
        return;
    }
    dispatch(OnEditError, [this] {
        if (ReadOnly)
            throw EDatabaseError(objectName() + QStringLiteral(": Cannot modify a read-only dataset"));
    });
    Record *r = current();
    editBackup_ = r->current;
    if (r->status == RecordStatus::Unmodified && r->original.empty())
        r->original = r->current; // the values an update will find the row by
    state_ = TDataSetState::dsEdit;
    modified_ = false;
    notify(TDataEvent::StateChange);
}

void TClientDataSet::postStep()
{
    Record *r = current();
    for (const auto &f : fields_) {
        if (f->Required && !f->ReadOnly && isNull(r->current[static_cast<size_t>(f->Index())]))
            throw EDatabaseError(QStringLiteral("Field '%1' must have a value").arg(f->DisplayName()));
    }
    if (state_ == TDataSetState::dsInsert) {
        logChange(r);
    } else if (r->current != editBackup_) {
        if (r->status == RecordStatus::Unmodified)
            r->status = RecordStatus::Modified;
        logChange(r);
    }
}

void TClientDataSet::Post()
{
    checkActive();
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        return;
    notify(TDataEvent::UpdateRecord);
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        return; // a control cancelled the row
    dispatch(OnPostError, [this] { postStep(); });
    state_ = TDataSetState::dsBrowse;
    modified_ = false;
    editBackup_.clear();
    Record *r = current();
    if (!passesFilter(*r)) {
        view_.erase(view_.begin() + cursor_);
        cursor_ = std::clamp(cursor_, 0, std::max(0, static_cast<int>(view_.size()) - 1));
        eof_ = view_.empty();
    }
    notify(TDataEvent::DataSetChange);
    notify(TDataEvent::StateChange);
}

void TClientDataSet::Cancel()
{
    if (state_ == TDataSetState::dsInsert) {
        Record *r = current();
        view_.erase(view_.begin() + cursor_);
        records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(recordPosition(r)));
        cursor_ = std::clamp(cursor_, 0, std::max(0, static_cast<int>(view_.size()) - 1));
        eof_ = view_.empty();
        bof_ = view_.empty();
    } else if (state_ == TDataSetState::dsEdit) {
        current()->current = editBackup_;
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
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (state_ == TDataSetState::dsEdit)
        Cancel();
    if (view_.empty())
        throw EDatabaseError(objectName() + QStringLiteral(": Cannot perform this operation on an empty dataset"));
    dispatch(OnDeleteError, [this] {
        if (ReadOnly)
            throw EDatabaseError(objectName() + QStringLiteral(": Cannot modify a read-only dataset"));
        Record *r = current();
        view_.erase(view_.begin() + cursor_);
        if (r->status == RecordStatus::Inserted) {
            // Never sent: it leaves the change log and the dataset.
            std::erase(log_, r);
            records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(recordPosition(r)));
        } else {
            if (r->original.empty())
                r->original = r->current;
            else
                r->current = r->original; // a delete finds the row by the values it was read with
            r->status = RecordStatus::Deleted;
            logChange(r);
        }
    });
    cursor_ = std::clamp(cursor_, 0, std::max(0, static_cast<int>(view_.size()) - 1));
    eof_ = view_.empty();
    bof_ = view_.empty();
    notify(TDataEvent::DataSetChange);
}

void TClientDataSet::logChange(Record *record)
{
    if (!record->logged) {
        record->logged = true;
        log_.push_back(record);
    }
}

// ---- applying -----------------------------------------------------------------

int TClientDataSet::ApplyUpdates(int maxErrors)
{
    checkActive();
    CheckBrowseMode();
    if (log_.empty())
        return 0;
    QStringList names;
    for (const auto &f : fields_)
        names.append(f->FieldName);
    std::vector<PendingChange> changes;
    changes.reserve(log_.size());
    for (const Record *r : log_) {
        const TUpdateKind kind = r->status == RecordStatus::Inserted  ? ukInsert
                                 : r->status == RecordStatus::Deleted ? ukDelete
                                                                      : ukModify;
        changes.push_back({kind, r->current, r->original});
    }
    TDataSetProvider *p = openProvider_ ? openProvider_.data() : provider();
    const ApplyResult result = p->ApplyUpdates(this, names, changes, maxErrors);

    // What is stored now leaves the change log; the rest stays pending.
    std::vector<bool> stored(log_.size(), false);
    for (size_t i : result.stored)
        stored[i] = true;
    std::vector<Record *> pending;
    std::vector<const Record *> gone;
    for (size_t i = 0; i < log_.size(); ++i) {
        Record *r = log_[i];
        if (!stored[i]) {
            pending.push_back(r);
            continue;
        }
        r->logged = false;
        if (r->status == RecordStatus::Deleted) {
            gone.push_back(r);
        } else {
            r->original.clear();
            r->status = RecordStatus::Unmodified;
        }
    }
    log_ = std::move(pending);
    if (!gone.empty()) {
        std::erase_if(records_, [&](const std::unique_ptr<Record> &r) {
            return std::find(gone.begin(), gone.end(), r.get()) != gone.end();
        });
    }
    notify(TDataEvent::DataSetChange);
    return result.errorCount;
}

// ---- data sources -----------------------------------------------------------

void TClientDataSet::addDataSource(TDataSource *source)
{
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void TClientDataSet::removeDataSource(TDataSource *source) { std::erase(sources_, source); }

void TClientDataSet::notify(TDataEvent event)
{
    for (TDataSource *s : std::vector<TDataSource *>(sources_))
        s->notify(event);
}

} // namespace quenlith
