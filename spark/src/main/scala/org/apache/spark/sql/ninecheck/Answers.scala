package org.apache.spark.sql.ninecheck

import org.apache.spark.unsafe.types.UTF8String
import org.example.ninecheck.{NineCheck, ValidationException}

/** The library's answers for the bytes of a text, as Spark holds each function's values: the
  * calls that both the interpreted and the generated code of the functions make.
  */
object Answers {

  /** `checkdigit_decide`: 0, 1 or 2, exactly as the program. */
  def decide(text: Array[Byte]): Int = NineCheck.decide(text).code()

  /** `checkdigit_is_valid`: whether `decide` is 0. */
  def isValid(text: Array[Byte]): Boolean = NineCheck.isValid(text)

  /** `checkdigit_explain`: the library's JSON object of the explanation. */
  def explain(text: Array[Byte]): UTF8String = UTF8String.fromString(NineCheck.explain(text).json())

  /** `checkdigit_sentence`: the library's sentence of why it is or is not a valid number. */
  def sentence(text: Array[Byte]): UTF8String = UTF8String.fromString(NineCheck.explain(text).sentence())

  /** `checkdigit_check_digit`: the digit that completes the head, the plain one inside the
    * shifted block; -1 where none does.
    */
  def checkDigit(head: Array[Byte]): Int =
    try NineCheck.calcCheckDigit(head)
    catch { case _: ValidationException => -1 }

  /** `checkdigit_complete`: the trimmed head followed by its check digit; null where no digit
    * completes it.
    */
  def complete(head: Array[Byte]): UTF8String =
    try UTF8String.fromString(NineCheck.complete(head))
    catch { case _: ValidationException => null }

  /** `checkdigit_compact`: the string of the bytes without the spaces at either end, which need
    * not be UTF-8.
    */
  def compact(text: Array[Byte]): UTF8String = UTF8String.fromBytes(NineCheck.compact(text))
}
