/*
 * Writes and reads a piece's save record as five fields in one fixed order: type, position x (the
 * row), position y (the column), bonus tag and prize flag. load must read them in the order save
 * writes them. State, selection, validity and the match counts are not part of the record, so load
 * leaves them as they already were.
 */
#include "game/model/MeadowObjectModel.h"

#include "game/model/SaveStream.h"

void cMeadowObjectModel::save(Engine::IDataStream& stream) const {
    SaveStream::writeInt32(stream, m_type);
    SaveStream::writeFloat(stream, m_position.x);
    SaveStream::writeFloat(stream, m_position.y);
    SaveStream::writeInt32(stream, m_bonusTag);
    SaveStream::writeFlag(stream, m_prizeFlag);
}

void cMeadowObjectModel::load(Engine::IDataStream& stream) {
    setType(SaveStream::readInt32(stream));
    float row = SaveStream::readFloat(stream);
    float column = SaveStream::readFloat(stream);
    setPosition(Engine::cVector2(row, column));
    setBonusTag(SaveStream::readInt32(stream));
    setPrizeFlag(SaveStream::readFlag(stream));
}
